// Measures the browser build for docs/performance.md, in Debian's Chromium, headless, with the
// web tests' harness (npm ci in tests/web first):
//   node perf/web_measure.mjs [WEB_FOLDER]     (default build-web/web)
// Prints: the wasm, JS and service worker gzipped, navigation to the welcome, the first frame
// (median of 7 loads from the local server, then of 7 warm loads from the service worker, then
// 9 warm loads paired with a minimal page that puts a picture on a canvas the same way), a
// whole game offline, CPU in the main menu over 10 s (Chromium's own task
// time of the page, and all of Chromium's processes from /proc), a whole game's wall time
// against its tones' sum, and the JS heap at GAME OVER.
import { readFileSync, readdirSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join } from "node:path";
import { launch, loadPuppeteer, open, playByKeys, serve, toMainMenu, welcome } from "../tests/web/harness.mjs";

const folder = process.argv[2] || "build-web/web";
const puppeteer = await loadPuppeteer(folder);
const { server, url } = await serve(folder);
const median = v => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const kib = n => (n / 1024).toFixed(1) + " KiB";

const sizes = ["keno.wasm", "keno.js", "keno_sw.js"].map(f => {
  const bytes = readFileSync(join(folder, f));
  return [f, bytes.length, gzipSync(bytes, { level: 9 }).length];
});
for (const [f, raw, gz] of sizes) console.log(`${f}: ${kib(raw)}, gzipped ${kib(gz)}`);
const total = sizes.reduce((s, x) => s + x[2], 0);
console.log(`wasm + JS + service worker gzipped: ${total} bytes (${kib(total)})`);

// CPU seconds (user + system) of every process whose command line names the profile.
function chromiumSeconds(profile) {
  let ticks = 0;
  for (const pid of readdirSync("/proc").filter(p => /^\d+$/.test(p))) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, "latin1").includes(profile)) continue;
      const fields = readFileSync(`/proc/${pid}/stat`, "latin1").split(") ")[1].split(" ");
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch { /* the process ended */ }
  }
  return ticks / 100;  // USER_HZ
}

// Seven loads, each in a new page: navigation to the first frame, which is the welcome (and the
// frames drawn by the time the welcome shows: one, unless a frame came before it).
async function loads(browser, what) {
  const welcomed = [], frames = [];
  for (let i = 0; i < 7; ++i) {
    const page = await open(browser, url);
    await welcome(page);
    const w = await page.evaluate(() => ({ first: Module.kenoWeb.firstFrames[0], frames: Module.kenoWeb.frames }));
    welcomed.push(w.first);
    frames.push(w.frames);
    await page.close();
  }
  console.log(`${what}: navigation to the welcome, the first frame, ${shown(welcomed)}; frames drawn by the ` +
              `welcome: ${frames.join(", ")}`);
  return welcomed;
}
const shown = v => `median ${median(v).toFixed(0)} ms (${v.map(t => t.toFixed(0)).join(", ")})`;

// The floor: perf/minimal_page, a 640 x 480 picture put on a canvas the same way, loaded warm
// (from the HTTP cache) in the same browser, in pairs with warm loads of the game.
async function againstTheFloor(browser) {
  const floor = await serve(new URL("minimal_page", import.meta.url).pathname);
  try {
    const games = [], floors = [], ratios = [];
    const warmFloor = await browser.newPage();
    await warmFloor.goto(floor.url);
    await warmFloor.close();
    for (let i = 0; i < 9; ++i) {
      const game = await open(browser, url);
      await welcome(game);
      games.push(await game.evaluate(() => Module.kenoWeb.firstFrames[0]));
      await game.close();
      const page = await browser.newPage();
      await page.goto(floor.url);
      await page.waitForFunction(() => window.firstFrameAt !== undefined);
      floors.push(await page.evaluate(() => window.firstFrameAt));
      await page.close();
      ratios.push(games.at(-1) / floors.at(-1));
    }
    console.log(`warm, against the minimal page: the welcome ${shown(games)}; the minimal page's picture ` +
                `${shown(floors)}; ratio of each pair median ${median(ratios).toFixed(2)} ` +
                `(${Math.min(...ratios).toFixed(2)} to ${Math.max(...ratios).toFixed(2)})`);
  } finally {
    floor.server.close();
  }
}

// Without a service worker (it is turned off), then warm from it.
const browser = await launch(puppeteer);
try {
  {
    const cold = await launch(puppeteer, ["--disable-features=ServiceWorker"]);
    try {
      await loads(cold, "from the local server");
    } finally {
      await cold.close();
    }
  }
  const installing = await open(browser, url);
  await installing.waitForFunction(async () => (await navigator.serviceWorker.ready).active.state === "activated" &&
                                               (await caches.keys()).length === 1);
  await installing.close();
  await loads(browser, "warm, from the service worker");
  await againstTheFloor(browser);

  const offline = await open(browser, url);
  const client = await offline.createCDPSession();
  await client.send("Network.enable");
  await client.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await offline.reload();
  await offline.waitForFunction(() => Module.kenoWeb && Module.kenoWeb.frames > 0);
  const offlineFrames = await offline.evaluate(() => Module.kenoWeb.firstFrames);
  await playByKeys(offline, [8, 18, 28]);
  console.log(`offline: the welcome, the first frame, at ${offlineFrames[0].toFixed(0)} ms, and a whole game played`);
  await offline.close();

  const page = await open(browser, url);
  await toMainMenu(page);
  await new Promise(r => setTimeout(r, 2000));  // the acknowledging tone and its release are over
  const profile = browser.process().spawnargs.find(a => a.startsWith("--user-data-dir=")).slice(16);
  const before = await page.metrics(), cpuBefore = chromiumSeconds(profile), t0 = Date.now();
  await new Promise(r => setTimeout(r, 10000));
  const after = await page.metrics(), cpuAfter = chromiumSeconds(profile), wall = (Date.now() - t0) / 1000;
  console.log(`idle in the main menu: the page's tasks ${(100 * (after.TaskDuration - before.TaskDuration) / wall).toFixed(3)} % ` +
              `of a core, script ${(100 * (after.ScriptDuration - before.ScriptDuration) / wall).toFixed(3)} %; ` +
              `all of Chromium's processes ${(100 * (cpuAfter - cpuBefore) / wall).toFixed(2)} %`);
  await page.close();

  const game = await open(browser, url);
  const from = await game.evaluate(() => Module.kenoWeb.tones.length);
  await playByKeys(game, [3, 17, 33, 48, 62]);
  const tones = await game.evaluate(f => Module.kenoWeb.tones.slice(f), from);
  // From the charge of the bet on: the tones of the draw and the count-up, back to back.
  const start = tones.findIndex(t => t[1] === 450);
  const run = tones.slice(start);
  const sum = run.reduce((s, t) => s + t[2] / 1000, 0);
  const span = run.at(-1)[0] + run.at(-1)[2] / 1000 - run[0][0];
  const woke = Math.max(...run.map(t => t[3] - t[0]));
  // As the page saw it: from the first tone's start to the last one's, each when the game
  // got to start it, against the tones before the last.
  const seen = run.at(-1)[3] - run[0][3], ahead = sum - run.at(-1)[2] / 1000;
  console.log(`a whole game: ${run.length} tones, ${sum.toFixed(1)} ms of them in ${span.toFixed(1)} ms of the game's ` +
              `time (${(100 * (span / sum - 1)).toFixed(3)} %); as the page saw the starts, ${seen.toFixed(1)} ms for ` +
              `${ahead.toFixed(1)} ms (${(100 * (seen / ahead - 1)).toFixed(3)} %); each tone started at most ` +
              `${woke.toFixed(1)} ms after its time`);
  const m = await game.metrics();
  const wasm = await game.evaluate(() => HEAPU8.buffer.byteLength);
  console.log(`at GAME OVER: JS heap used ${kib(m.JSHeapUsedSize)} of ${kib(m.JSHeapTotalSize)}; wasm memory ${kib(wasm)}`);
} finally {
  await browser.close();
  server.close();
}
