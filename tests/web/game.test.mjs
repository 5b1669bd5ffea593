// The game in the page: the autoplay bot clears stages through the page's
// touch input and prints the desktop's stage lines; a reload keeps the
// stage number and the coins (the data directory on IndexedDB); a remote
// configuration from the page's server changes what the game shows; the
// bench run prints its line.
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import {
  buttonGreen, checkBuilt, launchBrowser, openPhonePage, startButtonFace, startServer, updateBlue, updateButtonFace,
  waitForScreen,
} from "./harness.mjs";
import { shareOfColour } from "./png.mjs";

// "stage 2 cleared: level 2, tools 3, coins +120, 41.5 s", as the desktop prints it.
const stageLine = /^stage (\d+) (cleared|skipped): level (\d+), tools (\d+), coins \+(\d+), ([\d.]+) s$/;
// "done: 3 of 3 stages cleared, 410 coins, ..."
const doneLine = /^done: (\d+) of (\d+) stages cleared, (-?\d+) coins/;
const perStageMs = 240000;

function stageRecords(lines) {
  return lines.map((l) => stageLine.exec(l)).filter(Boolean)
              .map((m) => ({ number: Number(m[1]), level: Number(m[3]), coins: Number(m[5]), line: m[0] }));
}

describe("the game in the page", () => {
  let server, configDir;
  before(async () => {
    checkBuilt();
    configDir = mkdtempSync(join(tmpdir(), "velmora-remote-config-"));
    // A minimum version above every build's: the game asks for an update.
    writeFileSync(join(configDir, "forced-update.json"), JSON.stringify({ forced_min_app_version: "999.0" }));
    server = await startServer(configDir);
  });
  after(async () => server && (await server.stop()));

  describe("an autoplay run and a reload", () => {
    let chromium, session, firstRun;
    before(async () => {
      chromium = await launchBrowser();
      session = await openPhonePage(chromium.browser);
    });
    after(async () => chromium && (await chromium.close()));

    test("?autoplay=3&seed=1 clears three stages through the touch path, with the desktop's stage lines", async () => {
      await session.page.goto(server.url("?autoplay=3&seed=1&sw=0"), { waitUntil: "load" });
      const done = await session.waitForLine(doneLine, 3 * perStageMs, "the autoplay run did not end");
      const records = stageRecords(session.lines);
      const failures = session.lines.filter((l) => /^stage \d+ (not cleared|failed)/.test(l));
      assert.deepEqual(failures, [], "the bot did not clear every stage");
      assert.deepEqual(records.map((r) => r.number), [1, 2, 3], `stage lines:\n${records.map((r) => r.line).join("\n")}`);
      assert.deepEqual(records.map((r) => r.level), [1, 2, 3], "a fresh profile did not start at level 1");
      const [, cleared, asked, coins] = doneLine.exec(done).map(Number);
      assert.equal(cleared, 3, `the summary says ${cleared} of ${asked} cleared`);
      assert.ok(coins >= records.reduce((sum, r) => sum + r.coins, 0), `the summary's ${coins} coins are fewer than ` +
                "the stages paid");
      firstRun = { coins, level: records[2].level };
    });

    test("a reload keeps the stage number and the coins", async () => {
      assert.ok(firstRun, "no first run to continue from");
      const from = session.lines.length;
      await session.page.goto(server.url("?autoplay=1&seed=2&sw=0"), { waitUntil: "load" });
      const done = await session.waitForLine(doneLine, perStageMs, "the run after the reload did not end", from);
      const records = stageRecords(session.lines.slice(from));
      assert.equal(records.length, 1, "the run after the reload did not clear its stage");
      assert.equal(records[0].level, firstRun.level + 1,
                   `after ${firstRun.level} cleared stages the reload played level ${records[0].level}`);
      const coins = Number(doneLine.exec(done)[3]);
      assert.equal(coins, firstRun.coins + records[0].coins,
                   `coins after the reload: ${coins}, expected the kept ${firstRun.coins} + ${records[0].coins}`);
    });
  });

  test("a remote configuration from the page's server changes what the game shows", async () => {
    const chromium = await launchBrowser();
    try {
      const plain = await openPhonePage(chromium.browser);
      await plain.page.goto(server.url("?sw=0"), { waitUntil: "load" });
      const { picture: before } = await waitForScreen(
          plain.page, (p) => shareOfColour(p, startButtonFace, buttonGreen) > 0.6, 120000,
          "without remote configuration the start screen did not appear", "remote-config-plain");
      assert.ok(shareOfColour(before, updateButtonFace, updateBlue) < 0.2,
                "without remote configuration an update dialog is shown already");
      await plain.page.close();

      const configured = await openPhonePage(chromium.browser);
      await configured.page.goto(server.url("?sw=0&remote-config=/config/forced-update.json"), { waitUntil: "load" });
      await waitForScreen(configured.page, (p) => shareOfColour(p, updateButtonFace, updateBlue) > 0.6, 120000,
                          "with forced_min_app_version 999.0 from the server, no update dialog appeared",
                          "remote-config-update");
    } finally {
      await chromium.close();
    }
  });

  // 120 frames: the line comes at that frame, within the bot's three stages
  // even where software WebGL on two cores draws two or three frames a second.
  test("?bench=1 prints the desktop's bench line", async () => {
    const chromium = await launchBrowser();
    try {
      const session = await openPhonePage(chromium.browser);
      await session.page.goto(server.url("?bench=1&frames=120&autoplay=3&seed=1&sw=0"), { waitUntil: "load" });
      const line = await session.waitForLine(/^bench: /, perStageMs, "the bench run printed no bench line");
      assert.match(line, /^bench: frames=\d+ update_ms_p50=[\d.]+ update_ms_p99=[\d.]+ render_ms_p50=[\d.]+ /,
                   "the bench line is not the desktop's");
      console.log(`# ${line}`);
    } finally {
      await chromium.close();
    }
  });
});
