// The browser's recording replayed natively: a whole game in headless Chromium by keys, then
// Erase and picking by keys begun (the pointer hidden); the page's recording so far is
// downloaded and replayed by the game binary headless. The replay's screenshot equals the
// canvas, pixel for pixel: the browser backend runs the game exactly as the headless one, and
// the replay checks the game's checkpoint. Then two games more on a fresh page and a download
// in the middle of the third: its replay matches up to game 2.
//   node replay_test.mjs WEB_FOLDER KENO_BINARY
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { inflateSync } from "node:zlib";
import { barIs, check, gameOver, kPickBar, launch, loadPuppeteer, open, playByKeys, serve, slotPoint, until } from "./harness.mjs";

const [folder, binary] = process.argv.slice(2);
const keno = binary ? resolve(binary) : "";
const puppeteer = await loadPuppeteer(folder);
const { server, url } = await serve(folder);
const browser = await launch(puppeteer);
const dir = mkdtempSync(join(tmpdir(), "keno-replay-"));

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

// The recording as "Download recording" hands it over, with its name and the canvas then.
async function download(page) {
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

// Replays `recording` headless with the game binary; its exit status and what it said.
function replay(recording, name, more = []) {
  const file = join(dir, name);
  writeFileSync(file, Buffer.from(recording));
  return spawnSync(keno, ["--headless", "--replay", file, ...more], { cwd: dir, encoding: "utf8" });
}

try {
  const page = await open(browser, url);
  await playByKeys(page, [9, 31, 58]);
  await page.keyboard.press("e");
  await barIs(page, "the picking bar", kPickBar);
  await page.keyboard.press("x");  // picking by keys: the pointer is hidden
  await new Promise(r => setTimeout(r, 300));
  await until(page, "picking by keys, waiting", () => Module.kenoWeb.waitingForInput && !Module.kenoWeb.events.length);
  const { canvas, recording, name } = await download(page);
  check(/^keno-\d{8}-\d{6}\.krec$/.test(name), `the recording is named ${name}`);
  const shot = join(dir, "replay.png");
  const replayed = replay(recording, "browser.krec", ["--screenshot", shot]);
  check(replayed.status === 0, `the replay exited ${replayed.status}: ${replayed.stderr}`);
  check(replayed.stderr.includes("the replay matches the recording up to game 1 (the recording ends there)"),
        `the replay said: ${replayed.stderr}`);
  const png = readIndexedPng(readFileSync(shot));
  check(png.width === 640 && png.height === 480, `the replay's screenshot is ${png.width} x ${png.height}`);
  const palette = ["000000", "0000aa", "00aa00", "00aaaa", "aa0000", "aa00aa", "aa5500", "aaaaaa",
                   "555555", "5555ff", "55ff55", "55ffff", "ff5555", "ff55ff", "ffff55", "ffffff"];
  let differ = 0, first = -1;
  for (let i = 0; i < 640 * 480; ++i) {
    const rgb = canvas.slice(4 * i, 4 * i + 3).map(v => v.toString(16).padStart(2, "0")).join("");
    if (rgb !== palette[png.pixels[i]]) {
      if (first < 0) first = i;
      ++differ;
    }
  }
  check(differ === 0, `${differ} pixels differ, the first at (${first % 640}, ${Math.floor(first / 640)})`);
  console.log(`the browser's recording (${recording.length} bytes) replayed headless: ${replayed.stderr.trim()}; ` +
              "its screenshot equals the canvas, pixel for pixel");

  // Two games more, the board cleared before each is waited for; the download is taken once
  // the third has drawn its first number and before it has drawn its last.
  const again = await open(browser, url);
  await playByKeys(again, [9, 31, 58]);
  const [firstSlot, lastSlot] = [slotPoint(1), slotPoint(20)];
  for (const game of [2, 3]) {
    await again.keyboard.press("s");
    await until(again, `game ${game} under way`, p => ![4, 9].includes(kenoColor(...p)), firstSlot);
    if (game === 2) await gameOver(again);
  }
  await until(again, "the third game's first number", p => [4, 9].includes(kenoColor(...p)), firstSlot);
  const midGame = await download(again);
  check(await again.evaluate(p => ![4, 9].includes(kenoColor(...p)), lastSlot), "the third game ended before the download");
  const cut = replay(midGame.recording, "mid-game.krec");
  check(cut.status === 0, `the mid-game replay exited ${cut.status}: ${cut.stderr}`);
  check(cut.stderr.includes("the replay matches the recording up to game 2 (the recording ends there)"),
        `the mid-game replay said: ${cut.stderr}`);
  console.log(`downloaded in the middle of the third game (${midGame.recording.length} bytes): ${cut.stderr.trim()}`);
} finally {
  await browser.close();
  server.close();
  rmSync(dir, { recursive: true, force: true });
}
