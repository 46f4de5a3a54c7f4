// Boots the web build in headless Chromium and plays it as a player would: taps PLAY, chooses
// world 1 level 1, rides it with touches, reloads and finds level 2 open.
//   node browser.mjs SITE_DIR OUT_DIR
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";

const [site, out] = process.argv.slice(2);
const scripts = path.join(path.dirname(new URL(import.meta.url).pathname), "..", "e2e", "input");
if (!site || !out) { console.error("usage: node browser.mjs SITE_DIR OUT_DIR"); process.exit(2); }
fs.mkdirSync(out, { recursive: true });

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
  const file = path.resolve(site, name);
  if (!file.startsWith(path.resolve(site) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404); res.end(); return;
  }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const base = `http://127.0.0.1:${server.address().port}/`;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try { return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}
const args = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const profile = fs.mkdtempSync(path.join(out, "profile-"));
const browser = await puppeteer.launch({ executablePath: findChromium(), args, userDataDir: profile,
                                         defaultViewport: { width: 1280, height: 720, hasTouch: true } });
let failed = false;
const fail = (why) => { console.error("browser: FAILED: " + why); failed = true; };
try {
  const page = await browser.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("pageerror " + e.message));
  const waitLine = async (re, ms, from = 0) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const i = log.slice(from).findIndex((l) => re.test(l));
      if (i >= 0) return from + i;
      await new Promise((r) => setTimeout(r, 50));
    }
    return -1;
  };
  // Counts the touch events the page has taken in. The protocol may report a touch sent before the
  // page's handlers have run on a busy machine, and a frame stepped in between would miss it.
  await page.evaluateOnNewDocument(() => {
    window.touchEventsSeen = 0;
    for (const type of ["touchstart", "touchend", "touchcancel"])
      window.addEventListener(type, () => { ++window.touchEventsSeen; }, { capture: true, passive: true });
  });
  const delivered = async (send) => {
    const before = await page.evaluate(() => window.touchEventsSeen);
    const result = await send();
    const end = Date.now() + 5000;
    while (await page.evaluate(() => window.touchEventsSeen) === before) {
      if (Date.now() > end) { fail("a touch never reached the page"); break; }
      await new Promise((r) => setTimeout(r, 5));
    }
    return result;
  };
  await page.goto(base + "?trace&seed=7&scene=Menu&ads-interstitial=not-ready", { waitUntil: "load" });
  await page.waitForFunction(() => window.trapride && window.trapride.ready, { timeout: 60000 });
  if (await waitLine(/^trace scene-loaded Menu$/, 20000) < 0) fail("the menu did not load");
  await new Promise((r) => setTimeout(r, 1500));
  await page.screenshot({ path: path.join(out, "menu.png") });
  const canvasBox = await (await page.$("#canvas")).boundingBox();
  // Reference 1280x720 coordinates to page coordinates.
  const toPage = (x, y) => [canvasBox.x + x * canvasBox.width / 1280, canvasBox.y + y * canvasBox.height / 720];
  const locate = async (name, ms = 10000) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const box = await page.evaluate((n) => window.trapride.locate(n), name);
      if (box) return box;
      await new Promise((r) => setTimeout(r, 50));
    }
    await page.screenshot({ path: path.join(out, "missing.png") });
    fs.writeFileSync(path.join(out, "console.log"), log.join("\n") + "\n");
    throw new Error("no interface element " + name);
  };
  const tap = async (name) => {
    const b = await locate(name);
    await page.touchscreen.tap(...toPage(b.x + b.w / 2, b.y + b.h / 2));
  };
  let mark = log.length;
  await tap("Play");
  if (await waitLine(/^trace active .*Panel_Level_Select true$/, 10000, mark) < 0) fail("tapping PLAY did not open the level select");
  await new Promise((r) => setTimeout(r, 1000));
  await page.screenshot({ path: path.join(out, "levels.png") });
  // The ride is timed from the level's first frame: the page's loop is held from the tap on, so
  // a slow or busy machine cannot let the level run on before the script's clock starts.
  mark = log.length;
  await page.evaluate(() => window.trapride.hold());
  await tap("World1_Level1");
  const loaded = /^trace scene-loaded World1_Level1$/;
  for (let frame = 0; frame < 15 * 60 && !log.slice(mark).some((l) => loaded.test(l)); ++frame) {
    await page.evaluate(() => window.trapride.step(1 / 60));
  }
  if (await waitLine(loaded, 1000, mark) < 0) fail("tapping level 1 did not load it");
  const levelStart = await page.evaluate(() => window.trapride.time());
  // Plays an input script's key events as touches on the rider's on-screen buttons. The page's own
  // loop is held and the game stepped one 1/60 s frame at a time, each touch sent before the frame
  // it belongs to, so the ride is the same on a fast or a slow machine. One finger per key: keys
  // held together are fingers held together. A button acts a frame earlier than a key would, hence
  // the one-frame shift.
  const buttonOf = { Right: "Right", Left: "Left", Space: "Jump", Up: "Jump" };
  const play = async (file, rider, until, maxSeconds) => {
    const events = fs.readFileSync(file, "utf8").split("\n").map((l) => l.trim())
      .filter((l) => l && !l.startsWith("#")).map((l) => l.split(/\s+/));
    const fingers = {};
    await page.evaluate(() => window.trapride.hold());
    let next = 0;
    for (let frame = 0; frame < maxSeconds * 60; ++frame) {
      const now = await page.evaluate(() => window.trapride.time());
      while (next < events.length && levelStart + Number(events[next][0]) + 1 / 60 <= now + 1e-9) {
        const [, action, arg] = events[next++];
        if (action === "key-down") {
          const b = await locate(`LevelCommon/Canvas/Panel_Control/${rider}/${buttonOf[arg]}`);
          fingers[arg] = await delivered(() => page.touchscreen.touchStart(...toPage(b.x + b.w / 2, b.y + b.h / 2)));
        } else if (action === "key-up" && fingers[arg]) {
          await delivered(() => fingers[arg].end());
          delete fingers[arg];
        }
      }
      await page.evaluate(() => window.trapride.step(1 / 60));
      if (frame % 30 === 0 && log.some((l) => until.test(l))) break;
    }
    // Lift the fingers the script still holds, as a player's hand leaves the screen.
    for (const f of Object.values(fingers)) await f.end();
    await page.evaluate(() => window.trapride.release());
  };
  mark = log.length;
  await play(path.join(scripts, "world1_level1_win.txt"), "SegwayGuy", /^Victory$/, 60);
  if (await waitLine(/^Victory$/, 5000, mark) < 0) fail("level 1 was not won");
  await page.screenshot({ path: path.join(out, "level.png") });
  if (await waitLine(/^trace store World1HighestLevel 2$/, 10000, mark) < 0) fail("winning level 1 did not open level 2");
  await new Promise((r) => setTimeout(r, 1000));

  // Progress survives a reload: level 2's button now opens level 2.
  fs.writeFileSync(path.join(out, "level1.log"), log.join("\n") + "\n");
  log.length = 0;
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.trapride && window.trapride.ready, { timeout: 60000 });
  if (await waitLine(/^trace scene-loaded Menu$/, 20000) < 0) fail("the menu did not load after the reload");
  await new Promise((r) => setTimeout(r, 1000));
  await tap("Play");
  await new Promise((r) => setTimeout(r, 1000));
  mark = log.length;
  await tap("World1_Level2");
  if (await waitLine(/^trace scene-loaded World1_Level2$/, 15000, mark) < 0) fail("after a reload, level 2 was still locked");

  // The keyboard drives too: Right held for two seconds moves the rider on.
  await new Promise((r) => setTimeout(r, 1000));
  const riderX = () => { const l = log.filter((x) => x.startsWith("trace rider ")).pop(); return l ? Number(l.split(" ")[2]) : NaN; };
  const before = riderX();
  await page.keyboard.down("ArrowRight");
  await new Promise((r) => setTimeout(r, 2500));
  await page.keyboard.up("ArrowRight");
  const after = riderX();
  if (!(after - before > 2)) fail(`the Right key did not drive the rider (x ${before} then ${after})`);
  await page.screenshot({ path: path.join(out, "level2.png") });
  const times = await page.evaluate(() => window.trapride.frameTimes());
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`browser: level 2 frame time (its own loop, keyboard driving) median ${median.toFixed(2)} ms, 95th percentile ${times[Math.floor(times.length * 0.95)].toFixed(2)} ms over ${times.length} frames`);

  // A hidden tab holds the game: its clock stands still until the tab shows again.
  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await hide(true);
  const t0 = await page.evaluate(() => window.trapride.time());
  await new Promise((r) => setTimeout(r, 1000));
  const t1 = await page.evaluate(() => window.trapride.time());
  await hide(false);
  await new Promise((r) => setTimeout(r, 500));
  const t2 = await page.evaluate(() => window.trapride.time());
  if (t1 - t0 > 0.1) fail(`the game ran on in a hidden tab (${t0} to ${t1})`);
  if (!(t2 > t1)) fail("the game did not resume when the tab showed again");

  // A phone held upright is asked to turn; held sideways it plays.
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await new Promise((r) => setTimeout(r, 300));
  const upright = await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
  await page.screenshot({ path: path.join(out, "portrait.png") });
  await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true });
  await new Promise((r) => setTimeout(r, 300));
  const sideways = await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
  await page.screenshot({ path: path.join(out, "landscape.png") });
  if (upright === "none") fail("no turn-your-phone hint in portrait");
  if (sideways !== "none") fail("the turn-your-phone hint stayed in landscape");
  fs.writeFileSync(path.join(out, "console.log"), log.join("\n") + "\n");
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
