// The browser's storage where it fails for real: with the site's quota full (set through the
// DevTools protocol), the save of new picks ends, the notice says the picks will not be kept,
// and a whole game plays. With a stored picks file that the game cannot read (a number too
// big, a folder under the picks file's name), a visit ends in the game's fatal report; the
// page then offers "Forget the saved picks", which empties the stored folder and reloads into
// a fresh game.
//   node storage_test.mjs WEB_FOLDER
import { barIs, cellPoint, check, gameOver, kMainBar, kPickBar, launch, loadPuppeteer, open, serve, toMainMenu, until,
         welcome } from "./harness.mjs";

const folder = process.argv[2];
const puppeteer = await loadPuppeteer(folder);
const { server, url } = await serve(folder);
const browser = await launch(puppeteer);
const kNoPicks = "Picks will not be kept";

// The recording's bytes so far as text: its end, the run's digest, says how the run ended.
const recordingText = page => page.evaluate(() =>
  new TextDecoder("latin1").decode(new Uint8Array(Module.kenoWeb.recording.flatMap(b => Array.from(b)))));

// Each stores something the game cannot read under the picks file's name, and the report it
// gives.
const kBadFiles = [
  ["a number too big", () => FS.writeFile("/picks/DUDE10.DAT", "99999999\r\n0\r\n"), "Overflow"],
  ["a folder", () => FS.mkdir("/picks/DUDE10.DAT"), "Path/File access error"],
];

try {
  {
    const page = await open(browser, url);
    await toMainMenu(page);
    const usage = await page.evaluate(async () => (await navigator.storage.estimate()).usage);
    const client = await page.createCDPSession();
    await client.send("Storage.overrideQuotaForOrigin", { origin: new URL(url).origin, quotaSize: usage });
    await page.keyboard.press("e");
    await barIs(page, "the picking bar", kPickBar);
    await page.keyboard.press("x");
    for (const n of [8, 80]) {
      await page.keyboard.type(String(n));
      await page.keyboard.press("Enter");
    }
    await page.keyboard.press("Enter");
    await barIs(page, "the main menu after a save into a full quota", kMainBar);
    const notice = await page.evaluate(() => document.getElementById("notice").textContent);
    check(notice.split(kNoPicks).length === 2, `the notice says "${notice}"`);
    await page.keyboard.press("s");
    await gameOver(page);
    console.log(`the quota full (${usage} bytes): the save ended, the notice "${notice}", and a whole game`);
    await page.close();
  }

  for (const [name, store, report] of kBadFiles) {
    const page = await open(browser, url);
    await welcome(page);
    await page.evaluate(store);
    await page.evaluate(() => new Promise(resolve => FS.syncfs(false, resolve)));
    await page.reload();
    await until(page, "the fatal report waiting", () => Module.kenoWeb && Module.kenoWeb.waitingForInput);
    check(await page.evaluate(() => document.getElementById("forget").hidden), `${name}: the way out shows before the report's key`);
    await page.keyboard.press("Enter");
    await until(page, "the way out", () => !document.getElementById("forget").hidden);
    const ended = await recordingText(page);
    check(ended.includes(`"error":"${report}"`), `${name}: the run did not end in the report "${report}"`);
    await Promise.all([page.waitForNavigation(), page.click("#forget")]);
    await page.waitForFunction(() => Module.kenoWeb && Module.kenoWeb.frames > 0);
    await toMainMenu(page);
    check(await page.evaluate(() => FS.readdir("/picks").join()) === ".,..", `${name}: the picks folder still holds something`);
    const cells = await page.evaluate(c => c.map(p => kenoColor(...p)), Array.from({ length: 80 }, (_, n) => cellPoint(n + 1)));
    check(cells.every(c => c === 1), `${name}: the fresh game shows picks`);
    // And the stored folder is empty too: another visit is a fresh game as well.
    await page.reload();
    await page.waitForFunction(() => Module.kenoWeb && Module.kenoWeb.frames > 0);
    await welcome(page);
    check(await page.evaluate(() => FS.readdir("/picks").join()) === ".,..", `${name}: IndexedDB still holds the picks`);
    console.log(`${name}: the report "${report}", then "Forget the saved picks" and a fresh game`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
