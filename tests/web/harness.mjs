// What the browser tests share: the page's server (scripts/serve-web),
// Debian's Chromium headless through puppeteer-core, a phone's viewport,
// the page's console lines, screenshots and the places of the game's
// buttons on the screen.
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { fileURLToPath } from "node:url";

import puppeteer from "puppeteer-core";

import { decodePng } from "./png.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = resolve(here, "..", "..");
/** The built page: VELMORA_WEB_BIN (set by CTest), else build/web/bin. */
export const webBin = process.env.VELMORA_WEB_BIN || join(sourceDir, "build", "web", "bin");
/** Where a failing test leaves its last screenshot. */
export const shotsDir = process.env.VELMORA_WEB_SHOTS || join(dirname(webBin), "web-test-shots");
const chromiumPath = process.env.VELMORA_CHROMIUM || "/usr/bin/chromium";

/** A phone: 390 x 844 CSS pixels at three device pixels each, touch. */
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The game's screen is the whole canvas, which fills the phone's viewport
// (no bars); its screens are laid out 540 units across (they match the
// width), so a unit is viewport.width / 540 CSS pixels and the layout's top
// and bottom are the viewport's.
const layoutWidth = 540;

/**
 * A rectangle of the game's layout as fractions of the viewport: `anchor`
 * "top", "bottom" or "center" of the game's screen, the centre offset in layout
 * units (y up), size in layout units.
 */
export function layoutRect(anchor, offsetX, offsetY, width, height, viewport = phone) {
  const scale = viewport.width / layoutWidth;
  const cx = viewport.width / 2 + offsetX * scale;
  const baseY = anchor === "bottom" ? viewport.height : anchor === "top" ? 0 : viewport.height / 2;
  const cy = baseY - offsetY * scale;
  const w = width * scale, h = height * scale;
  return { x: (cx - w / 2) / viewport.width, y: (cy - h / 2) / viewport.height, w: w / viewport.width,
           h: h / viewport.height, centre: { x: cx, y: cy } };
}

// The colours around a letterboxed picture: the renderer's clear colour
// and the page's background behind the canvas.
export const barColours = [[33, 43, 48], [47, 62, 82]];

// The START button of the start screen (bottom, 200 up, 320 x 110), the
// inner part that is the button's green and not its label.
export const startButton = layoutRect("bottom", 0, 200, 320, 110);
export const startButtonFace = layoutRect("bottom", -120, 200, 50, 70);
export const buttonGreen = [92, 199, 120];

// The left end of the HUD's white "Stage N" label (top left, 45 down).
export const stageLabelEnd = layoutRect("top", -241, -45, 18, 20);
export const labelWhite = [250, 250, 250];

// The forced-update dialog's "Update" button (centre, 218 down, 400 x 84),
// its left part beside the label.
export const updateButtonFace = layoutRect("center", -150, -218, 60, 50);
export const updateBlue = [51, 115, 219];

export function checkBuilt() {
  for (const name of ["velmora.html", "velmora.js", "velmora.wasm", "velmora.data", "sw.js"]) {
    if (!existsSync(join(webBin, name)))
      throw new Error(`${join(webBin, name)} is missing: build the web preset first ` +
                      "(scripts/build-web-deps; cmake --preset web; cmake --build --preset web)");
  }
}

/** scripts/serve-web on a free port; `configDir` is served under /config/. */
export async function startServer(configDir) {
  const portFile = join(mkdtempSync(join(tmpdir(), "velmora-serve-")), "port");
  const args = [join(sourceDir, "scripts", "serve-web"), "--root", webBin, "--port", "0", "--port-file", portFile,
                "--quiet"];
  if (configDir) args.push("--config-dir", configDir);
  const child = spawn("python3", args, { stdio: ["ignore", "ignore", "pipe"] });
  let stderr = "";
  child.stderr.on("data", (d) => { stderr += d; });
  for (let i = 0; i < 200 && !existsSync(portFile); ++i) {
    if (child.exitCode !== null) break;
    await sleep(50);
  }
  if (!existsSync(portFile)) {
    child.kill();
    throw new Error(`scripts/serve-web did not start: ${stderr}`);
  }
  const port = Number(readFileSync(portFile, "utf8"));
  return {
    origin: `http://127.0.0.1:${port}`,
    url: (query = "") => `http://127.0.0.1:${port}/velmora.html${query}`,
    stop: () => new Promise((done) => { child.once("exit", done); child.kill(); }),
  };
}

/** A fresh browser profile (or a given one, to survive a browser restart). */
export async function launchBrowser(profileDir) {
  const userDataDir = profileDir || mkdtempSync(join(tmpdir(), "velmora-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir,
    args: ["--headless=new", "--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader",
           "--enable-unsafe-swiftshader", "--no-first-run", "--no-default-browser-check",
           "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
    defaultViewport: phone,
    protocolTimeout: 600000,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      if (!profileDir) rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// One browser for every case of a test run: started on first use; each
// test file closes it in a root after() hook (which runs once every file of
// the run is done).
let sharedChromium = null;
export async function closeSharedBrowser() {
  if (!sharedChromium) return;
  const chromium = await sharedChromium;
  sharedChromium = null;
  await chromium.close();
}

/**
 * A fresh context of the run's one browser: its own storage (IndexedDB,
 * cache, service workers), as a first visit in a new profile has. Close it
 * when the case is done.
 */
export async function freshVisit() {
  if (!sharedChromium) sharedChromium = launchBrowser();
  const { browser } = await sharedChromium;
  return browser.createBrowserContext();
}

/**
 * A page in the phone's viewport whose console lines are kept. Nothing here
 * runs script in the page (page.evaluate counts as a user gesture, which
 * would unlock audio behind the test's back).
 */
export async function openPhonePage(browserOrContext) {
  const page = await browserOrContext.newPage();
  await page.setViewport(phone);
  const lines = [];
  const waiters = [];
  const note = (text) => {
    lines.push(text);
    for (const w of waiters.slice()) w();
  };
  page.on("console", (message) => note(message.text()));
  page.on("pageerror", (error) => note(`pageerror: ${error.message}`));
  return {
    page,
    lines,
    /** Resolves with the first line (from index `from` on) matching `pattern`. */
    waitForLine(pattern, timeoutMs, what, from = 0) {
      return new Promise((resolvePromise, reject) => {
        const check = () => {
          const hit = lines.slice(from).find((l) => pattern.test(l));
          if (hit === undefined) return false;
          clearTimeout(timer);
          waiters.splice(waiters.indexOf(check), 1);
          resolvePromise(hit);
          return true;
        };
        const timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(check), 1);
          reject(new Error(`${what}: no console line like ${pattern} within ${timeoutMs / 1000} s; ` +
                           `the last lines were:\n  ${lines.slice(-15).join("\n  ")}`));
        }, timeoutMs);
        waiters.push(check);
        check();
      });
    },
  };
}

/** The screen as pixels, at one pixel per CSS pixel (cheap to look at). */
export async function screen(page) {
  const png = await page.screenshot({ type: "png", clip: { x: 0, y: 0, width: phone.width, height: phone.height,
                                                           scale: 1 / phone.deviceScaleFactor } });
  return { png: Buffer.from(png), ...decodePng(Buffer.from(png)) };
}

/** Keeps a picture for the developer under shotsDir; returns its path. */
export function keepShot(name, picture) {
  mkdirSync(shotsDir, { recursive: true });
  const path = join(shotsDir, `${name}.png`);
  writeFileSync(path, picture.png);
  return path;
}

/**
 * Polls the screen until `test(picture)` holds; the failure message says
 * what was awaited and where the last screenshot is.
 */
export async function waitForScreen(page, test, timeoutMs, what, shotName) {
  const start = Date.now();
  let last = null;
  while (Date.now() - start < timeoutMs) {
    last = await screen(page);
    if (test(last)) return { picture: last, seconds: (Date.now() - start) / 1000 };
    await sleep(250);
  }
  const path = last ? keepShot(shotName, last) : "(no screenshot)";
  throw new Error(`${what} within ${timeoutMs / 1000} s; the last screen is ${path}`);
}

/** A touch tap at a layout rectangle's centre (CSS pixels). */
export async function tapAt(page, rect) {
  await page.touchscreen.tap(rect.centre.x, rect.centre.y);
}
