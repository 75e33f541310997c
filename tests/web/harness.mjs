// The web tests' harness: the built folder served on 127.0.0.1, Debian's Chromium driven
// through puppeteer-core, and the page's canvas and state read back.
import { spawnSync } from "node:child_process";
import { appendFileSync, cpSync, createReadStream, existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { inflateSync } from "node:zlib";

export const kChromium = process.env.KENO_CHROMIUM || "/usr/bin/chromium";
export const kSkip = 77;  // ctest's SKIP_RETURN_CODE

// Ends the test as skipped, saying why, when something it needs is missing.
export async function loadPuppeteer(folder) {
  const missing = [];
  if (!existsSync(kChromium)) missing.push(`Chromium (${kChromium}; apt-get install chromium)`);
  if (!existsSync(join(folder, "keno.wasm"))) missing.push(`the web build in ${folder} (emscripten: apt-get install emscripten; cmake --preset web && cmake --build --preset web)`);
  let puppeteer = null;
  try {
    puppeteer = (await import("puppeteer-core")).default;
  } catch {
    missing.push("puppeteer-core (npm ci in tests/web)");
  }
  if (missing.length) {
    console.log(`SKIPPED: the web tests need ${missing.join(", ")}`);
    process.exit(kSkip);
  }
  return puppeteer;
}

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".svg": "image/svg+xml",
                 ".png": "image/png", ".webmanifest": "application/manifest+json" };

// Serves `folder` on 127.0.0.1 on a free port, below the path `prefix` (a host may put the
// game in a folder); resolves to { server, url }, the url of the game's folder.
export async function serve(folder, { prefix = "/" } = {}) {
  const { server, urls } = await serveEach({ [prefix]: folder });
  return { server, url: urls[prefix] };
}

// Serves several deployments of the game on one site: `folders` maps a path of the site to
// the folder served below it (the longest path that a request starts with). Resolves to
// { server, urls }, the url of each path.
export function serveEach(folders) {
  const prefixes = Object.keys(folders).sort((a, b) => b.length - a.length);
  const server = createServer((request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const prefix = prefixes.find(p => pathname.startsWith(p));
    if (prefix === undefined) {
      response.writeHead(404).end();
      return;
    }
    const path = normalize(pathname.slice(prefix.length)).replace(/^(\.\.[/\\])+/, "");
    let file = join(folders[prefix], path);
    if (existsSync(file) && statSync(file).isDirectory()) file = join(file, "index.html");
    if (!existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": kTypes[extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
    createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => {
    const origin = `http://127.0.0.1:${server.address().port}`;
    resolve({ server, urls: Object.fromEntries(prefixes.map(p => [p, origin + p])) });
  }));
}

// Chromium headless on a fresh profile, with nothing of its own on the network.
export async function launch(puppeteer, extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), "keno-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`, ...extraArgs];
  // Sound without a gesture first, unless the test sets the policy itself.
  if (!extraArgs.some(a => a.startsWith("--autoplay-policy="))) args.push("--autoplay-policy=no-user-gesture-required");
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: kChromium, headless: true, args, defaultViewport: { width: 1280, height: 1000 } });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

// The 16-colour palette the canvas must show, as the game's colour indices.
const kPalette = ["000000", "0000aa", "00aa00", "00aaaa", "aa0000", "aa00aa", "aa5500", "aaaaaa",
                  "555555", "5555ff", "55ff55", "55ffff", "ff5555", "ff55ff", "ffff55", "ffffff"];

// In the page: kenoColor(x, y), the palette index (-1: not a palette colour) that the screen's
// canvas shows for page pixel (x, y), at the middle of its crisp whole-number scale.
function definePageHelpers(palette) {
  window.kenoColor = (x, y) => {
    const screen = document.getElementById("screen"), k = screen.width / 640;
    const d = screen.getContext("2d").getImageData(Math.floor((x + 0.5) * k), Math.floor((y + 0.5) * k), 1, 1).data;
    const hex = [d[0], d[1], d[2]].map(v => v.toString(16).padStart(2, "0")).join("");
    return palette.indexOf(hex);
  };
}

// Loads the game and waits for its first frame on the canvas; `beforeLoad` runs in the page
// first, `viewport` sets the screen (puppeteer's Viewport).
export async function open(browser, url, { beforeLoad, viewport } = {}) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  page.on("pageerror", e => console.log("page error:", e.message));
  page.on("console", m => console.log("page:", m.text()));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.evaluateOnNewDocument(definePageHelpers, kPalette);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.kenoWeb && Module.kenoWeb.frames > 0);
  return page;
}

// Waits, for up to a minute, until `predicate` (run in the page, with kenoColor) holds;
// resolves to the value it then gave.
export async function until(page, what, predicate, ...args) {
  try {
    return await (await page.waitForFunction(predicate, { timeout: 60000, polling: 50 }, ...args)).jsonValue();
  } catch (e) {
    throw new Error(`the page never showed ${what}: ${e.message}`);
  }
}

// A copy of the built folder, for a test that deploys it or makes another build of it.
export function copyOfBuild(built) {
  const folder = mkdtempSync(join(tmpdir(), "keno-build-"));
  cpSync(built, folder, { recursive: true });
  return folder;
}

// Makes `folder` another build: appends to each of its files named in `changes` its text,
// then stamps the worker anew as the build does (the cmake binary, src/platform/web in `source`).
export function rebuild(folder, changes, cmake, source) {
  for (const [file, text] of Object.entries(changes)) appendFileSync(join(folder, file), text);
  const stamped = spawnSync(cmake, [`-DFOLDER=${folder}`, `-DWORKER=${join(source, "keno_sw.js")}`, "-P",
                                    join(source, "stamp_service_worker.cmake")], { encoding: "utf8" });
  check(stamped.status === 0, `stamping the worker failed: ${stamped.stderr}`);
}

// Waits until the service worker of the page's folder is active, with no other on its way,
// and has dropped every older cache of its folder; resolves to the name of its cache. With
// `older`, a cache that an older build's worker filled, waits for the worker of a newer build.
export function activeCache(page, older = null) {
  return until(page, "the service worker active", async older => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || registration.active.state !== "activated" ||
        registration.installing || registration.waiting) return false;
    const scope = new URL(registration.scope).pathname;
    const own = (await caches.keys()).filter(name => name.endsWith(` ${scope}`));
    return own.length === 1 && own[0] !== older && own[0];
  }, older);
}

// The board's fill points: cells by the last digit's column and the row of tens, slots on
// pixel row 380, menu boxes 1 to 7 on pixel row 430.
export const kCellX = [80, 134, 191, 246, 303, 359, 415, 469, 527, 581];
export const kCellY = [115, 147, 179, 211, 259, 290, 323, 355];
export const kSlotX = [140, 155, 170, 185, 200, 235, 250, 265, 280, 295, 330, 345, 360, 375, 390, 425, 440, 455, 470, 485];
export const kMenuX = [40, 120, 200, 280, 360, 440, 520];
export const cellPoint = n => [kCellX[(n - 1) % 10], kCellY[Math.floor((n - 1) / 10)]];
export const slotPoint = k => [kSlotX[k - 1], 380];

// The menu bar's colours in the main menu, the bet menu and while picking.
export const kMainBar = [1, 1, 1, 1, 1, 1, 1], kBetBar = [1, 1, 1, 1, 9, 9, 1], kPickBar = [1, 0, 0, 0, 0, 0, 1];
export const barIs = (page, what, colors) =>
  until(page, what, (x, c) => x.every((v, i) => kenoColor(v, 430) === c[i]), kMenuX, colors);

// A click or a tap at page pixel (x, y), through the canvas's scaling on the screen; then the
// mouse goes to the page's bottom right corner, so that the game's pointer covers none of the
// points the tests look at.
export async function click(page, x, y) {
  await page.mouse.click(...await toScreen(page, x, y));
  await page.mouse.move(...await toScreen(page, 639, 479));
}

// A tap moves the game's pointer too; `away` moves it to the corner with the mouse (the
// browser takes no mouse move for a while after a tap).
export async function tap(page, x, y) {
  await page.touchscreen.tap(...await toScreen(page, x, y));
}

export async function away(page) {
  await page.mouse.move(...await toScreen(page, 630, 470));
  await page.mouse.move(...await toScreen(page, 639, 479));
}

// Page pixel (x, y) on the screen: the middle of its place, in CSS pixels.
export async function toScreen(page, x, y) {
  return page.evaluate((x, y) => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return [r.left + (x + 0.5) * r.width / 640, r.top + (y + 0.5) * r.height / 480];
  }, x, y);
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Waits for the welcome: "CLICK! or Press a key to Continue..." in yellow on text row 3.
export async function welcome(page) {
  await until(page, "the welcome", () => {
    for (let x = 180; x < 460; ++x) if (kenoColor(x, 38) === 14) return true;
    return false;
  });
}

// Waits for GAME OVER: every slot drawn (a hit or a miss), the main menu back and waiting.
export async function gameOver(page) {
  const slots = Array.from({ length: 20 }, (_, k) => slotPoint(k + 1));
  await until(page, "GAME OVER", (s, bar, menu) =>
    s.every(p => [4, 9].includes(kenoColor(...p))) && menu.every((x, i) => kenoColor(x, 430) === bar[i]) &&
    Module.kenoWeb.waitingForInput, slots, kMainBar, kMenuX);
}

// From the welcome by keys to the main menu, with a bet of 2.
export async function toMainMenu(page) {
  await welcome(page);
  await page.keyboard.press("Enter");
  await barIs(page, "the bet menu", kBetBar);
  await page.keyboard.press("2");
  await barIs(page, "the main menu", kMainBar);
}

// A whole game by keys from the welcome: bet 2, Erase, `picks` typed, Start, to GAME OVER.
export async function playByKeys(page, picks) {
  await toMainMenu(page);
  await page.keyboard.press("e");
  await barIs(page, "the picking bar", kPickBar);
  await page.keyboard.press("x");  // any key: picking by keys
  for (const n of picks) {
    await page.keyboard.type(String(n));
    await page.keyboard.press("Enter");
    await until(page, `cell ${n} picked`, p => kenoColor(...p) === 7, cellPoint(n));
  }
  await page.keyboard.press("Enter");
  await barIs(page, "the main menu after picking", kMainBar);
  await page.keyboard.press("s");
  await gameOver(page);
}

// Cuts the network of the page whose DevTools session is `client`, or gives it back.
export async function setOffline(client, cut) {
  await client.send("Network.enable");
  await client.send("Network.emulateNetworkConditions", { offline: cut, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
}

// With the network cut (through the page's DevTools session `client`), reloads the page,
// which its service worker alone then serves, and plays a whole game; then the network is back.
export async function playOffline(page, client) {
  await setOffline(client, true);
  await page.reload();
  await page.waitForFunction(() => Module.kenoWeb && Module.kenoWeb.frames > 0);
  check(await page.evaluate(() => navigator.serviceWorker.controller !== null), "the offline page has no service worker");
  await playByKeys(page, [4, 44]);
  await setOffline(client, false);
}

// Quit, typed while the main menu waits, ends the run: the page offers "Play again", with the
// focus on it, and one tap on it loads the page again into a fresh run, up to the welcome.
export async function quitAndPlayAgain(page) {
  await page.keyboard.press("q");
  await until(page, "Play again", () => !document.getElementById("again").hidden && document.activeElement.id === "again" &&
                                         document.getElementById("notice").textContent.includes("The game has ended."));
  await Promise.all([page.waitForNavigation(), page.tap("#again")]);
  await page.waitForFunction(() => window.Module && Module.kenoWeb && Module.kenoWeb.frames > 0);
  await welcome(page);
}

// The lines of the page's recording so far.
export function recordedLines(page) {
  return page.evaluate(() => new TextDecoder().decode(new Uint8Array(Module.kenoWeb.recording.flatMap(b => Array.from(b)))).split("\n"));
}

// An 8-bit indexed PNG's pixels (the game's screenshots): width, height, and the palette
// indices, row by row.
function readIndexedPng(bytes) {
  let width = 0, height = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at), type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
      check(body[8] === 8 && body[9] === 3, "the screenshot is not 8-bit indexed");
    }
    if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data)), pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    for (let x = 0; x < width; ++x) {
      const a = x > 0 ? pixels[y * width + x - 1] : 0, b = y > 0 ? pixels[(y - 1) * width + x] : 0;
      const c = x > 0 && y > 0 ? pixels[(y - 1) * width + x - 1] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * width + x] = (raw[y * (width + 1) + 1 + x] + predictor) & 0xFF;
    }
  }
  return { width, height, pixels };
}

// The page's recording as "Download recording" hands it over, and the page's own canvas then
// (RGBA bytes): resolves to { recording, canvas, name }.
export function recordingAndCanvas(page) {
  return page.evaluate(async () => {
    const saved = new Promise(resolve => {
      HTMLAnchorElement.prototype.click = function () { resolve([this.download, this.href]); };
    });
    document.getElementById("recording").click();
    const [name, href] = await saved;
    return {
      canvas: Array.from(Module.kenoWeb.page.getContext("2d").getImageData(0, 0, 640, 480).data),
      recording: Array.from(new Uint8Array(await (await fetch(href)).arrayBuffer())),
      name,
    };
  });
}

// Replays `recording` (bytes) with the game binary `keno` headless in `dir` and compares its
// screenshot with `canvas` (RGBA bytes): { differ, first, stderr }, the pixels that differ
// and the first of them.
export function replayAgainst(keno, dir, recording, canvas) {
  const file = join(dir, "browser.krec"), shot = join(dir, "replay.png");
  writeFileSync(file, Buffer.from(recording));
  const replay = spawnSync(keno, ["--headless", "--replay", file, "--screenshot", shot], { cwd: dir, encoding: "utf8" });
  check(replay.status === 0, `the replay exited ${replay.status}: ${replay.stderr}`);
  const png = readIndexedPng(readFileSync(shot));
  check(png.width === 640 && png.height === 480, `the replay's screenshot is ${png.width} x ${png.height}`);
  let differ = 0, first = -1;
  for (let i = 0; i < 640 * 480; ++i) {
    const rgb = canvas.slice(4 * i, 4 * i + 3).map(v => v.toString(16).padStart(2, "0")).join("");
    if (rgb !== kPalette[png.pixels[i]]) {
      if (first < 0) first = i;
      ++differ;
    }
  }
  return { differ, first, stderr: replay.stderr.trim() };
}
