// A whole game in headless Chromium, played with real key presses, mouse clicks and taps: the
// welcome, a bet, picks by mouse, by tap and by keys, the draw, the count-up and GAME OVER,
// checked at the board's fill points against the palette, and "Save picture" at GAME OVER; then
// a reload, which must show the saved picks again, and Quit, after which "Play again" starts a
// fresh run at one tap, and a game plays. Optionally writes the page at GAME OVER as a PNG.
//   node game_test.mjs WEB_FOLDER [SCREENSHOT.png]
import { away, barIs, cellPoint, check, click, gameOver, kBetBar, kMainBar, kPickBar, launch, loadPuppeteer, open, quitAndPlayAgain, serve, slotPoint, tap, toMainMenu, until, welcome } from "./harness.mjs";

const folder = process.argv[2];
const screenshot = process.argv[3];
const puppeteer = await loadPuppeteer(folder);
const { server, url } = await serve(folder);
const browser = await launch(puppeteer);
const picks = [5, 23, 67];

try {
  const page = await open(browser, url);
  // The canvas is first drawn with the welcome on it: no empty frame comes before it.
  await welcome(page);
  const firstFrames = await page.evaluate(() => Module.kenoWeb.frames);
  check(firstFrames === 1, `the welcome came with frame ${firstFrames}`);
  // With a mouse (no touch screen), the arrow shows where the driver puts it: white inside.
  check(await page.evaluate(() => kenoColor(322, 245)) === 15, "the welcome shows no arrow");
  await toMainMenu(page);
  await click(page, 60, 440);  // Erase
  await barIs(page, "the picking bar", kPickBar);
  await click(page, ...cellPoint(picks[0]));
  await until(page, "cell 5 picked by a click", p => kenoColor(...p) === 7, cellPoint(picks[0]));
  await tap(page, ...cellPoint(picks[1]));
  // The pointer's art hangs right and down from where the tap put it: looked at left of it.
  await until(page, "cell 23 picked by a tap", p => kenoColor(p[0] - 4, p[1]) === 7, cellPoint(picks[1]));
  await page.keyboard.press("x");  // any key: the rest by keys
  await page.keyboard.type("67");
  await page.keyboard.press("Enter");
  await until(page, "cell 67 picked by keys", p => kenoColor(...p) === 7, cellPoint(picks[2]));
  await page.keyboard.press("Enter");  // an empty entry ends the picking
  await barIs(page, "the main menu after picking", kMainBar);
  await away(page);
  await page.keyboard.press("s");
  await gameOver(page);
  // The draw put the pointer back where the last click was (the tap); the mouse moves it off.
  const frames = await page.evaluate(() => Module.kenoWeb.frames);
  await away(page);
  await until(page, "the pointer moved", f => Module.kenoWeb.frames > f && Module.kenoWeb.waitingForInput, frames);
  if (screenshot) await page.screenshot({ path: screenshot });

  const colors = await page.evaluate(cells => cells.map(p => kenoColor(...p)),
                                     Array.from({ length: 80 }, (_, n) => cellPoint(n + 1)));
  const slotColors = await page.evaluate(s => s.map(p => kenoColor(...p)), Array.from({ length: 20 }, (_, k) => slotPoint(k + 1)));
  let drawn = 0, hits = 0;
  colors.forEach((c, i) => {
    const picked = picks.includes(i + 1);
    check(picked ? c === 4 || c === 7 : c === 9 || c === 1, `cell ${i + 1} is colour ${c}`);
    drawn += c === 4 || c === 9;
    hits += c === 4;
  });
  check(drawn === 20, `${drawn} cells drawn, not 20`);
  check(hits === slotColors.filter(c => c === 4).length, "the hit cells and the hit slots differ");
  check(await page.evaluate(() => kenoColor(152, 6)) === 9, "the top box is not light blue");

  // The full-screen button takes the whole screen and gives it back.
  await page.click("#fullscreen");
  await until(page, "full screen", () => document.fullscreenElement === document.documentElement);
  await page.click("#fullscreen");
  await until(page, "the window again", () => document.fullscreenElement === null);

  // "Save picture" downloads a PNG of the page as the game drew it.
  const picture = await page.evaluate(async () => {
    const saved = new Promise(resolve => {
      HTMLAnchorElement.prototype.click = function () { resolve([this.download, this.href]); };
    });
    document.getElementById("picture").click();
    const [name, href] = await saved;
    const blob = await (await fetch(href)).blob();
    const image = await createImageBitmap(blob);
    const copy = new OffscreenCanvas(image.width, image.height).getContext("2d");
    copy.drawImage(image, 0, 0);
    const a = copy.getImageData(0, 0, 640, 480).data;
    const b = Module.kenoWeb.page.getContext("2d").getImageData(0, 0, 640, 480).data;
    return { name, type: blob.type, width: image.width, height: image.height, same: a.every((v, i) => v === b[i]) };
  });
  check(/^keno-\d{8}-\d{6}\.png$/.test(picture.name) && picture.type === "image/png", `the picture is ${picture.name}, ${picture.type}`);
  check(picture.width === 640 && picture.height === 480 && picture.same, "the picture is not the canvas");

  // The picks were saved to IndexedDB: a reload shows them on the new board.
  await page.reload();
  await page.waitForFunction(() => Module.kenoWeb && Module.kenoWeb.frames > 0);
  await welcome(page);
  await page.keyboard.press("Enter");
  await barIs(page, "the bet menu after the reload", kBetBar);
  const after = await page.evaluate(cells => cells.map(p => kenoColor(...p)), picks.map(cellPoint));
  check(after.every(c => c === 7), `after the reload the picks show as ${after}`);
  check(await page.evaluate(() => document.getElementById("notice").textContent) === "", "a notice showed");
  // The browser's own keys are the game's: none of them reaches the browser.
  await page.evaluate(() => {
    window.kept = [];
    window.addEventListener("keydown", e => kept.push(e.key + ":" + e.defaultPrevented));
  });
  for (const key of ["Backspace", "Tab", "ArrowUp", "ArrowLeft", "F1", "PageDown"]) await page.keyboard.press(key);
  const kept = await page.evaluate(() => kept);
  check(kept.length === 6 && kept.every(k => k.endsWith(":true")), `keys the browser saw: ${kept}`);
  await barIs(page, "the bet menu after the browser's keys", kBetBar);
  // A key typed while the menu still acts on the last one is flushed, as the game does: the
  // next one waits until the menu waits.
  await new Promise(r => setTimeout(r, 300));
  await until(page, "the bet menu waiting", () => Module.kenoWeb.waitingForInput && !Module.kenoWeb.events.length);
  // Quit ends the run; "Play again" starts a fresh one, in which a game plays.
  await quitAndPlayAgain(page);
  await toMainMenu(page);
  await page.keyboard.press("s");
  await gameOver(page);
  console.log("a whole game by keys, clicks and taps; the picks kept over a reload; Quit, Play again and a game");
} finally {
  await browser.close();
  server.close();
}
