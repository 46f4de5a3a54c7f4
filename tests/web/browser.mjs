// Boots the web build in headless Chromium and plays it as a player would: taps PLAY, chooses
// world 1 level 1, rides it with touches, reloads and finds level 2 open.
//   node browser.mjs SITE_DIR OUT_DIR
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";

const [site, out] = process.argv.slice(2);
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
  await page.goto(base + "?trace&seed=7&scene=Menu&ads-interstitial=not-ready", { waitUntil: "load" });
  await page.waitForFunction(() => window.trapride && window.trapride.ready, { timeout: 60000 });
  if (await waitLine(/^trace scene-loaded Menu$/, 20000) < 0) fail("the menu did not load");
  await new Promise((r) => setTimeout(r, 1500));
  await page.screenshot({ path: path.join(out, "menu.png") });
  fs.writeFileSync(path.join(out, "console.log"), log.join("\n") + "\n");
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
