// The game where the browser keeps nothing or plays nothing: no IndexedDB at all, IndexedDB
// refused, IndexedDB that refuses every write (the quota full), and no Web Audio. Each time a
// whole game plays to GAME OVER, the picks show on the board, and the notice line says once
// what the player goes without.
//   node degraded_test.mjs WEB_FOLDER
import { cellPoint, check, launch, loadPuppeteer, open, playByKeys, serve } from "./harness.mjs";

const folder = process.argv[2];
const puppeteer = await loadPuppeteer(folder);
const { server, url } = await serve(folder);
const browser = await launch(puppeteer);
const kNoPicks = "Picks will not be kept", kNoSound = "No sound";

// Each takes something away in the page before the game loads.
const kCases = [
  ["no IndexedDB", kNoPicks, () => Object.defineProperty(window, "indexedDB", { value: undefined })],
  ["IndexedDB refused", kNoPicks, () => { IDBFactory.prototype.open = () => { throw new DOMException("refused", "SecurityError"); }; }],
  ["IndexedDB full", kNoPicks, () => {
    IDBObjectStore.prototype.put = () => { throw new DOMException("full", "QuotaExceededError"); };
  }],
  ["no Web Audio", kNoSound, () => { window.AudioContext = undefined; }],
];

try {
  for (const [name, expected, refuse] of kCases) {
    const page = await open(browser, url, { beforeLoad: refuse });
    const picks = [7, 77];
    await playByKeys(page, picks);
    const colors = await page.evaluate(cells => cells.map(p => kenoColor(...p)), picks.map(cellPoint));
    check(colors.every(c => c === 4 || c === 7), `${name}: the picks show as ${colors}`);
    const notice = await page.evaluate(() => document.getElementById("notice").textContent);
    check(notice.split(expected).length === 2 && notice.split(".").length === 2, `${name}: the notice line says "${notice}"`);
    console.log(`${name}: a whole game, and the notice "${notice}"`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
