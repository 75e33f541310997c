// The browser's recording replayed natively: a whole game in headless Chromium by keys, then
// Erase and picking by keys begun (the pointer hidden); the page's recording so far is
// downloaded and replayed by the game binary headless. The replay's screenshot equals the
// canvas, pixel for pixel: the browser backend runs the game exactly as the headless one.
//   node replay_test.mjs WEB_FOLDER KENO_BINARY
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { barIs, check, kPickBar, launch, loadPuppeteer, open, playByKeys, recordingAndCanvas, replayAgainst, serve, until } from "./harness.mjs";

const [folder, binary] = process.argv.slice(2);
const keno = binary ? resolve(binary) : "";
const puppeteer = await loadPuppeteer(folder);
const { server, url } = await serve(folder);
const browser = await launch(puppeteer);
const dir = mkdtempSync(join(tmpdir(), "keno-replay-"));

try {
  const page = await open(browser, url);
  await playByKeys(page, [9, 31, 58]);
  await page.keyboard.press("e");
  await barIs(page, "the picking bar", kPickBar);
  await page.keyboard.press("x");  // picking by keys: the pointer is hidden
  await new Promise(r => setTimeout(r, 300));
  await until(page, "picking by keys, waiting", () => Module.kenoWeb.waitingForInput && !Module.kenoWeb.events.length);
  const { canvas, recording, name } = await recordingAndCanvas(page);
  check(/^keno-\d{8}-\d{6}\.krec$/.test(name), `the recording is named ${name}`);
  const { differ, first, stderr } = replayAgainst(keno, dir, recording, canvas);
  check(differ === 0, `${differ} pixels differ, the first at (${first % 640}, ${Math.floor(first / 640)})`);
  console.log(`the browser's recording (${recording.length} bytes) replayed headless: ${stderr}; ` +
              "its screenshot equals the canvas, pixel for pixel");
} finally {
  await browser.close();
  server.close();
  rmSync(dir, { recursive: true, force: true });
}
