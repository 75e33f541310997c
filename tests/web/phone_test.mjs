// A whole game on a phone's screen, by taps alone: the welcome, Bet 1, Erase, two cells and
// END, Start, GAME OVER; the page fills the screen's width at 4:3.
//   node phone_test.mjs WEB_FOLDER
import { barIs, cellPoint, check, gameOver, kBetBar, kMainBar, kPickBar, launch, loadPuppeteer, open, serve, tap, until, welcome } from "./harness.mjs";

const folder = process.argv[2];
const puppeteer = await loadPuppeteer(folder);
const { server, url } = await serve(folder);
const browser = await launch(puppeteer);

try {
  const page = await open(browser, url, { viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } });
  await welcome(page);
  const box = await page.evaluate(() => document.getElementById("screen").getBoundingClientRect().toJSON());
  check(Math.abs(box.width - 390) < 1 && Math.abs(box.height / box.width - 0.75) < 0.01, `the page is ${box.width} x ${box.height}`);
  await tap(page, 320, 240);
  await barIs(page, "the bet menu", kBetBar);
  await tap(page, 60, 440);  // Bet 1
  await barIs(page, "the main menu", kMainBar);
  await tap(page, 60, 440);  // Erase
  await barIs(page, "the picking bar", kPickBar);
  for (const n of [12, 44]) {
    await tap(page, ...cellPoint(n));
    await until(page, `cell ${n} picked`, p => kenoColor(p[0] - 4, p[1]) === 7, cellPoint(n));
  }
  await tap(page, 550, 440);  // END
  await barIs(page, "the main menu after picking", kMainBar);
  await tap(page, 140, 440);  // Start
  await gameOver(page);
  console.log(`a whole game by taps on a ${box.width} x ${box.height} page`);
} finally {
  await browser.close();
  server.close();
}
