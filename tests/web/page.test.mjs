// The page on a phone: it is served cross-origin isolated, loads to the
// start screen, fills the viewport (no bars), starts stage 1 on a tap of
// START, unlocks its sound with that tap, hands the safe area to the game,
// and starts again without a network once it has been loaded. Every case
// is a visit in a fresh context of one browser.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import {
  barColours, buttonGreen, checkBuilt, closeSharedBrowser, freshVisit, keepShot, labelWhite, openPhonePage, phone,
  stageLabelEnd, startButtonFace, startServer, tapAt, waitForScreen,
} from "./harness.mjs";
import { distinctColours, shareChanged, shareOfColour } from "./png.mjs";

after(closeSharedBrowser);

const startScreenShown = (picture) => shareOfColour(picture, startButtonFace, buttonGreen) > 0.6;

// The picture's four edges, a few CSS pixels deep.
const edgeDepth = 3;
const pictureEdges = {
  top: { x: 0, y: 0, w: 1, h: edgeDepth / phone.height },
  bottom: { x: 0, y: 1 - edgeDepth / phone.height, w: 1, h: edgeDepth / phone.height },
  left: { x: 0, y: 0, w: edgeDepth / phone.width, h: 1 },
  right: { x: 1 - edgeDepth / phone.width, y: 0, w: edgeDepth / phone.width, h: 1 },
};
/** The edges whose pixels are mostly a letterbox colour. */
function barredEdges(picture) {
  return Object.entries(pictureEdges)
    .map(([name, rect]) => [name, Math.max(...barColours.map((c) => shareOfColour(picture, rect, c, 6)))])
    .filter(([, share]) => share > 0.5)
    .map(([name, share]) => `${name} (${share.toFixed(2)})`);
}

describe("the page on a phone", () => {
  let server, firstStartPicture;
  before(async () => {
    checkBuilt();
    server = await startServer();
  });
  after(async () => server && (await server.stop()));

  describe("a first visit", () => {
    let visit, session;
    const responses = new Map();
    before(async () => {
      visit = await freshVisit();
      session = await openPhonePage(visit);
      session.page.on("response", (r) => responses.set(new URL(r.url()).pathname, r));
    });
    after(async () => visit && (await visit.close()));

    test("is served cross-origin isolated, the wasm as application/wasm", async () => {
      const answer = await session.page.goto(server.url("?sw=0"), { waitUntil: "domcontentloaded" });
      const headers = answer.headers();
      assert.equal(headers["cross-origin-opener-policy"], "same-origin", "the page lacks COOP: same-origin");
      assert.equal(headers["cross-origin-embedder-policy"], "require-corp", "the page lacks COEP: require-corp");
      assert.ok(headers["cross-origin-resource-policy"], "the page lacks a Cross-Origin-Resource-Policy");
      await session.waitForLine(/./, 60000, "the game printed nothing after the page loaded");
      const wasm = responses.get("/velmora.wasm");
      assert.ok(wasm, "the page never asked for velmora.wasm");
      assert.equal(wasm.headers()["content-type"], "application/wasm", "velmora.wasm is not sent as application/wasm");
    });

    test("shows the start screen over the whole viewport: START in its green, many colours, no bars", async () => {
      const { picture } = await waitForScreen(session.page, startScreenShown, 120000,
                                              "the start screen's green START button did not appear", "start-screen");
      firstStartPicture = picture;
      const colours = distinctColours(picture);
      if (colours <= 300)
        assert.fail(`the start screen has only ${colours} colours: a blank or flat picture ` +
                    `(${keepShot("start-screen-flat", picture)})`);
      const barred = barredEdges(picture);
      if (barred.length > 0)
        assert.fail(`the game does not fill the ${phone.width}x${phone.height} viewport: bars at ` +
                    `${barred.join(", ")} (${keepShot("start-screen-bars", picture)})`);
      assert.ok(!session.lines.some((l) => /pageerror|The game stopped|could not start/.test(l)),
                `the page reported an error:\n${session.lines.join("\n")}`);
    });

    test("a touch tap on START starts stage 1: the button goes and the camera moves in", async () => {
      assert.ok(firstStartPicture, "no start screen to tap on");
      await tapAt(session.page, startButtonFace);
      // The camera's move passes through flat frames; the stage's own view is a full picture.
      await waitForScreen(session.page,
                          (p) => !startScreenShown(p) && shareChanged(firstStartPicture, p) > 0.3 &&
                                 distinctColours(p) > 300,
                          20000, "the tap on START did not start the stage (START stayed, the screen hardly " +
                          "changed, or it stayed flat)", "after-start-tap");
    });

    test("the sound runs after that first tap", async () => {
      // The first script run in the page: after the tap, so it is not what unlocked the sound.
      const states = await session.page.evaluate(() => Module.velmoraAudioContexts().map((c) => c.state));
      assert.ok(states.length > 0, "the game made no AudioContext");
      assert.deepEqual(states, states.map(() => "running"), `audio contexts after the tap: ${states.join(", ")}`);
      assert.ok(session.lines.some((l) => /audio waits for a tap/.test(l)),
                "the sound was not held back before the tap: the test could not tell the tap unlocked it");
    });
  });

  test("hands the safe area to the game: a notch moves the HUD down", async () => {
    assert.ok(firstStartPicture, "no start screen of a first visit to compare with");
    const plain = shareOfColour(firstStartPicture, stageLabelEnd, labelWhite, 12);
    assert.ok(plain > 0.8, `without a notch the Stage label is not at the top (${plain.toFixed(2)} white)`);
    const visit = await freshVisit();
    try {
      const session = await openPhonePage(visit);
      await session.page.goto(server.url("?sw=0&safe-area=140,0,0,0"), { waitUntil: "load" });
      const { picture } = await waitForScreen(session.page, startScreenShown, 120000,
                                              "with a notch the start screen did not appear", "safe-area-notch");
      const notched = shareOfColour(picture, stageLabelEnd, labelWhite, 12);
      assert.ok(notched < 0.3, `with a 140 px notch the Stage label stayed under it (${notched.toFixed(2)} white)`);
    } finally {
      await visit.close();
    }
  });

  test("starts offline once it has been loaded", async () => {
    const visit = await freshVisit();
    try {
      const session = await openPhonePage(visit);
      const { page } = session;
      await page.goto(server.url(), { waitUntil: "load" });
      await waitForScreen(page, startScreenShown, 120000, "the start screen did not appear online", "online-start");
      const controlled = await page.evaluate(() => {
        const takenOver = (async () => {
          await navigator.serviceWorker.ready;
          if (!navigator.serviceWorker.controller)
            await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
          return true;
        })();
        return Promise.race([takenOver, new Promise((r) => setTimeout(() => r(false), 60000))]);
      });
      assert.ok(controlled, "no service worker took charge of the page within 60 s (no offline copy)");
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: "load" });
      await waitForScreen(page, startScreenShown, 120000, "offline, the start screen did not appear", "offline-start");
      assert.ok(await page.evaluate(() => window.crossOriginIsolated),
                "offline, the cached page is no longer cross-origin isolated (the threads cannot start)");
    } finally {
      await visit.close();
    }
  });
});
