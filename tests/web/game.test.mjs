// The game in the page: the autoplay bot clears stages through the page's
// touch input and prints the desktop's stage lines; a reload keeps the
// stage number and the coins (the data directory on IndexedDB); the bench
// line comes at its frame, or at the end of a run that ends first; a remote
// configuration from the page's server changes what the game shows, and
// one that makes no address leaves the game on its own values with a
// warning. Every case is a visit in a fresh context of one browser.
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import {
  buttonGreen, checkBuilt, closeSharedBrowser, freshVisit, openPhonePage, startButtonFace, startServer, updateBlue,
  updateButtonFace, waitForScreen,
} from "./harness.mjs";
import { shareOfColour } from "./png.mjs";

// "stage 2 cleared: level 2, tools 3, coins +120, 41.5 s", as the desktop prints it.
const stageLine = /^stage (\d+) (cleared|skipped): level (\d+), tools (\d+), coins \+(\d+), ([\d.]+) s$/;
// "done: 3 of 3 stages cleared, 410 coins, ..."
const doneLine = /^done: (\d+) of (\d+) stages cleared, (-?\d+) coins/;
const perStageMs = 240000;
// The desktop's bench line.
const benchLine = /^bench: frames=(\d+) update_ms_p50=[\d.]+ update_ms_p99=[\d.]+ render_ms_p50=[\d.]+ render_ms_p99=[\d.]+ reload_ms_p50=[\d.]+ startup_ms=[\d.]+ rss_mb=[\d.]+$/;

after(closeSharedBrowser);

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
    let visit, session, firstRun;
    before(async () => {
      visit = await freshVisit();
      session = await openPhonePage(visit);
    });
    after(async () => visit && (await visit.close()));

    // 120 frames: the bench line comes at that frame, within the bot's three
    // stages even where software WebGL on two cores draws two or three
    // frames a second.
    test("?autoplay=3&seed=1 clears three stages through the touch path, with the desktop's stage lines; " +
         "bench=1 prints the desktop's bench line at its frame", async () => {
      await session.page.goto(server.url("?autoplay=3&seed=1&bench=1&frames=120&sw=0"), { waitUntil: "load" });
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

      const bench = session.lines.filter((l) => l.startsWith("bench:"));
      assert.equal(bench.length, 1, `bench lines:\n${bench.join("\n")}`);
      assert.match(bench[0], benchLine, "the bench line is not the desktop's");
      assert.equal(Number(benchLine.exec(bench[0])[1]), 120, "the bench line did not come at frame 120");
      assert.ok(session.lines.indexOf(bench[0]) < session.lines.indexOf(records[2].line),
                "the bench line waited for the end of the run instead of its frame");
      console.log(`# ${bench[0]}`);
    });

    test("a reload keeps the stage number and the coins; a run that ends before its bench frame prints the " +
         "bench line at its end", async () => {
      assert.ok(firstRun, "no first run to continue from");
      const from = session.lines.length;
      await session.page.goto(server.url("?autoplay=1&seed=2&bench=1&frames=1000000&sw=0"), { waitUntil: "load" });
      const done = await session.waitForLine(doneLine, perStageMs, "the run after the reload did not end", from);
      const lines = session.lines.slice(from);
      const records = stageRecords(lines);
      assert.equal(records.length, 1, "the run after the reload did not clear its stage");
      assert.equal(records[0].level, firstRun.level + 1,
                   `after ${firstRun.level} cleared stages the reload played level ${records[0].level}`);
      const coins = Number(doneLine.exec(done)[3]);
      assert.equal(coins, firstRun.coins + records[0].coins,
                   `coins after the reload: ${coins}, expected the kept ${firstRun.coins} + ${records[0].coins}`);

      const bench = lines.filter((l) => l.startsWith("bench:"));
      assert.equal(bench.length, 1, `a run ended before its bench frame with these bench lines:\n${bench.join("\n")}`);
      assert.match(bench[0], benchLine, "the bench line is not the desktop's");
      const frames = Number(benchLine.exec(bench[0])[1]);
      assert.ok(frames > 0 && frames < 1000000, `the end-of-run bench line counts ${frames} frames`);
      assert.ok(lines.indexOf(bench[0]) < lines.indexOf(done), "the bench line came after the closing line");
    });
  });

  test("a remote configuration from the page's server changes what the game shows", async () => {
    const visit = await freshVisit();
    try {
      const configured = await openPhonePage(visit);
      await configured.page.goto(server.url("?sw=0&remote-config=/config/forced-update.json"), { waitUntil: "load" });
      await waitForScreen(configured.page, (p) => shareOfColour(p, updateButtonFace, updateBlue) > 0.6, 120000,
                          "with forced_min_app_version 999.0 from the server, no update dialog appeared",
                          "remote-config-update");
    } finally {
      await visit.close();
    }
  });

  // Each one once crashed a page or could: no address at all, a scheme that
  // is not fetched, a NUL that cut the address short, a page that is not JSON.
  test("a remote-config value that makes no configuration shows the game on its own values, with a warning",
       async () => {
    const visit = await freshVisit();
    try {
      for (const [value, warning] of [["http://%5B", /remote-config needs an http or https address/],
                                      ["javascript:alert(1)", /remote-config needs an http or https address/],
                                      ["%00%2Fconfig%2Fforced-update.json", /remote-config needs an http or https/],
                                      ["/velmora.html", /RemoteConfig: fetching .* failed: the document is not JSON/]]) {
        const session = await openPhonePage(visit);
        await session.page.goto(server.url(`?sw=0&remote-config=${value}`), { waitUntil: "load" });
        const { picture } = await waitForScreen(
            session.page, (p) => shareOfColour(p, startButtonFace, buttonGreen) > 0.6, 120000,
            `with remote-config=${value} the start screen did not appear`, "remote-config-malformed");
        assert.ok(shareOfColour(picture, updateButtonFace, updateBlue) < 0.2,
                  `with remote-config=${value} an update dialog is shown`);
        await session.waitForLine(warning, 20000, `remote-config=${value} gave no warning`);
        assert.ok(!session.lines.some((l) => /pageerror|The game stopped|could not start|Aborted/.test(l)),
                  `remote-config=${value}: the page reported an error:\n${session.lines.join("\n")}`);
        await session.page.close();
      }
    } finally {
      await visit.close();
    }
  });
});
