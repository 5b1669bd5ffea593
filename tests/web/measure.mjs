// Measures the page in headless Chromium on this machine, in the phone's
// viewport: the bytes each file of the page takes on the wire, the time from
// navigation to the start screen (first visit, empty cache), and the bench
// line of a bench run. With --shot FILE it keeps a screenshot of stage play
// instead (the README's docs/web.png).
//
//   node tests/web/measure.mjs
//   node tests/web/measure.mjs --shot docs/web.png
import { writeFileSync } from "node:fs";
import { setTimeout as sleep } from "node:timers/promises";

import {
  buttonGreen, checkBuilt, launchBrowser, openPhonePage, phone, screen, startButtonFace, startServer,
} from "./harness.mjs";
import { shareOfColour } from "./png.mjs";

const shotIndex = process.argv.indexOf("--shot");
const shotPath = shotIndex > 0 ? process.argv[shotIndex + 1] : null;

checkBuilt();
const server = await startServer();
try {
  if (!shotPath) {
    const chromium = await launchBrowser();
    const session = await openPhonePage(chromium.browser);
    const cdp = await session.page.createCDPSession();
    await cdp.send("Network.enable");
    const urls = new Map();
    const bytes = new Map();
    cdp.on("Network.responseReceived", (e) => urls.set(e.requestId, new URL(e.response.url).pathname));
    cdp.on("Network.loadingFinished", (e) => {
      const path = urls.get(e.requestId);
      if (path) bytes.set(path, (bytes.get(path) || 0) + e.encodedDataLength);
    });
    const start = Date.now();
    await session.page.goto(server.url(), { waitUntil: "domcontentloaded" });
    for (;;) {
      if (shareOfColour(await screen(session.page), startButtonFace, buttonGreen) > 0.6) break;
      if (Date.now() - start > 180000) throw new Error("no start screen within 180 s");
      await sleep(50);
    }
    const startSeconds = (Date.now() - start) / 1000;
    await sleep(3000);  // the service worker's copy is not the page's transfer
    let total = 0;
    for (const [path, n] of [...bytes].sort()) {
      if (path.startsWith("/config/")) continue;
      total += n;
      console.log(`transfer ${path} ${(n / 1024).toFixed(1)} KiB`);
    }
    console.log(`transfer total ${(total / 1048576).toFixed(2)} MiB (the page's own requests; the workers' scripts and the offline copy are fetched beside it)`);
    console.log(`start screen ${startSeconds.toFixed(2)} s after navigation (first visit)`);
    await chromium.close();
  }
  if (!shotPath) {
    const chromium = await launchBrowser();
    const session = await openPhonePage(chromium.browser);
    await session.page.goto(server.url("?bench=1&frames=120&autoplay=3&seed=1&sw=0"), { waitUntil: "load" });
    console.log(await session.waitForLine(/^bench: /, 600000, "no bench line"));
    await chromium.close();
  }
  if (shotPath) {
    const chromium = await launchBrowser();
    const session = await openPhonePage(chromium.browser);
    await session.page.goto(server.url("?autoplay=3&seed=3&sw=0"), { waitUntil: "load" });
    // The bot presses START soon after it shows; the picture is taken a few
    // seconds into the stage, the tool at work.
    const startShown = async () => shareOfColour(await screen(session.page), startButtonFace, buttonGreen) > 0.6;
    const deadline = Date.now() + 120000;
    while (!(await startShown()) && Date.now() < deadline) await sleep(100);
    while ((await startShown()) && Date.now() < deadline) await sleep(100);
    await sleep(4000);
    if (session.lines.some((l) => l.startsWith("done: "))) throw new Error("the run ended before the picture");
    const png = await session.page.screenshot({ type: "png", clip: { x: 0, y: 0, width: phone.width,
                                                                      height: phone.height, scale: 2 / 3 } });
    writeFileSync(shotPath, png);
    console.log(`screenshot ${shotPath}`);
    await chromium.close();
  }
} finally {
  await server.stop();
}
