// The browser's recording replayed natively: a whole game in headless Chromium by keys, then
// Erase and picking by keys begun (the pointer hidden); the page's recording so far is
// downloaded and replayed by the game binary headless. The replay's screenshot equals the
// canvas, pixel for pixel: the browser backend runs the game exactly as the headless one. A
// recording downloaded in the middle of the third game is checked up to the second, and its
// replay stops in the third where the recording ends.
//   node replay_test.mjs WEB_FOLDER KENO_BINARY
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { barIs, check, gameOver, kPickBar, launch, loadPuppeteer, open, playByKeys, recordingAndCanvas, replayAgainst, serve, slotPoint, until } from "./harness.mjs";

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
  check(stderr.includes("the replay matches the recording up to game 1 (the recording ends there)"),
        `the replay said: ${stderr}`);
  console.log(`the browser's recording (${recording.length} bytes) replayed headless: ${stderr}; ` +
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
  const midGame = await recordingAndCanvas(again);
  check(await again.evaluate(p => ![4, 9].includes(kenoColor(...p)), lastSlot), "the third game ended before the download");
  const file = join(dir, "mid-game.krec");
  writeFileSync(file, Buffer.from(midGame.recording));
  const cut = spawnSync(keno, ["--headless", "--replay", file], { cwd: dir, encoding: "utf8" });
  check(cut.status === 0, `the mid-game replay exited ${cut.status}: ${cut.stderr}`);
  check(cut.stderr.includes("the replay matches the recording up to game 2; the recording ends during game 3"),
        `the mid-game replay said: ${cut.stderr}`);
  console.log(`downloaded in the middle of the third game (${midGame.recording.length} bytes): ${cut.stderr.trim()}`);
} finally {
  await browser.close();
  server.close();
  rmSync(dir, { recursive: true, force: true });
}
