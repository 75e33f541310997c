// The browser's recording replayed natively: a whole game in headless Chromium by keys, then
// Erase and picking by keys begun (the pointer hidden); the page's recording so far is
// downloaded and replayed by the game binary headless. The replay's screenshot equals the
// canvas, pixel for pixel: the browser backend runs the game exactly as the headless one.
//   node replay_test.mjs WEB_FOLDER KENO_BINARY
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { inflateSync } from "node:zlib";
import { barIs, check, kPickBar, launch, loadPuppeteer, open, playByKeys, serve, until } from "./harness.mjs";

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

try {
  const page = await open(browser, url);
  await playByKeys(page, [9, 31, 58]);
  await page.keyboard.press("e");
  await barIs(page, "the picking bar", kPickBar);
  await page.keyboard.press("x");  // picking by keys: the pointer is hidden
  await new Promise(r => setTimeout(r, 300));
  await until(page, "picking by keys, waiting", () => Module.kenoWeb.waitingForInput && !Module.kenoWeb.events.length);
  // The recording as "Download recording" hands it over.
  const { canvas, recording, name } = await page.evaluate(async () => {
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
  check(/^keno-\d{8}-\d{6}\.krec$/.test(name), `the recording is named ${name}`);
  const file = join(dir, "browser.krec"), shot = join(dir, "replay.png");
  writeFileSync(file, Buffer.from(recording));
  const replay = spawnSync(keno, ["--headless", "--replay", file, "--screenshot", shot], { cwd: dir, encoding: "utf8" });
  check(replay.status === 0, `the replay exited ${replay.status}: ${replay.stderr}`);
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
  console.log(`the browser's recording (${recording.length} bytes) replayed headless: ${replay.stderr.trim()}; ` +
              "its screenshot equals the canvas, pixel for pixel");
} finally {
  await browser.close();
  server.close();
  rmSync(dir, { recursive: true, force: true });
}
