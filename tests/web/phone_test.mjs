// Whole games on a phone's screen by taps alone, held upright (390 x 844) and on its side
// (844 x 390): the welcome, Bet 1, Erase, cells picked through the loupe, END, Start, GAME
// OVER. Upright the page fills the screen's width at 4:3 with the line about turning the phone
// under it; on its side it fills the height, the buttons in the margin. A finger held down
// shows the loupe, at least 2.5 times the page's size on the screen, above the finger, its
// mark on the pixel under it; lifted there, the tap lands on that cell; lifted off the page,
// it gives nothing. Until the browser lets sound start, the notice line asks for a tap. No
// arrow is drawn on a touch screen, the welcome included, so the browser's recording of each
// game replays headless to the canvas, pixel for pixel, with no masking. The page stays put
// when the notice line comes and goes; "How to play" leaves the page free and closes at a tap
// outside it. A tap on Start during the draw starts no second game.
//   node phone_test.mjs WEB_FOLDER KENO_BINARY
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { barIs, cellPoint, check, gameOver, kBetBar, kMainBar, kPickBar, launch, loadPuppeteer, open, recordedLines,
         recordingAndCanvas, replayAgainst, serve, slotPoint, tap, toScreen, until, welcome } from "./harness.mjs";

const [folder, binary] = process.argv.slice(2);
const keno = binary ? resolve(binary) : "";
const puppeteer = await loadPuppeteer(folder);
const { server, url } = await serve(folder);
const browser = await launch(puppeteer);
const dir = mkdtempSync(join(tmpdir(), "keno-phone-"));
const rect = (page, selector) => page.evaluate(s => {
  const e = document.querySelector(s), r = e.getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
           shown: !e.hidden && getComputedStyle(e).display !== "none" };
}, selector);

// The loupe while the finger is down: where it is, the page pixel it marks, whether the
// pixel at its middle and one 4 page pixels right of it show the page's colours there, and how
// many times the page's size on the screen it shows.
async function loupeAt(page) {
  return page.evaluate(() => {
    const k = Module.kenoWeb, loupe = document.getElementById("loupe"), r = loupe.getBoundingClientRect();
    if (loupe.hidden) return null;
    const g = loupe.getContext("2d"), [x, y] = k.loupeAt;
    const shows = (dx, lx) => {
      const a = g.getImageData(lx, loupe.height / 2, 1, 1).data, b = k.context2d.getImageData(x + dx, y, 1, 1).data;
      return [0, 1, 2].every(i => a[i] === b[i]);
    };
    const screen = document.getElementById("screen").getBoundingClientRect();
    return { at: k.loupeAt, bottom: r.bottom, left: r.left, right: r.right,
             same: shows(0, loupe.width / 2) && shows(4, loupe.width / 2 + 4 * k.loupeScale),
             zoom: k.loupeScale / (devicePixelRatio * screen.width / 640) };
  });
}

// Picks cell n through the loupe: the finger goes down a few pixels off the cell's middle,
// the loupe marks that pixel, the finger slides to the middle, and lifts there: the pixel the
// loupe marked is then picked.
async function pickThroughLoupe(page, n) {
  const [x, y] = cellPoint(n);
  const down = await toScreen(page, x - 6, y + 5), there = await toScreen(page, x, y);
  await page.touchscreen.touchStart(...down);
  // A touch's place comes in whole CSS pixels or so, and a page pixel is 0.6 of one here: the
  // mark is within a pixel of where the finger was put, and the click goes where the mark is.
  const near = (at, px, py) => Math.abs(at[0] - px) <= 1 && Math.abs(at[1] - py) <= 1;
  const first = await loupeAt(page);
  check(first && near(first.at, x - 6, y + 5) && first.same, `cell ${n}: the loupe marks ${first && first.at}`);
  check(first.zoom >= 2.5, `the loupe enlarges ${first.zoom} times`);
  check(first.bottom <= down[1] || first.right <= down[0] || first.left >= down[0], "the loupe is under the finger");
  await page.touchscreen.touchMove(...there);
  // Chromium hands touch moves to the page with its next frame.
  await until(page, `the loupe on cell ${n}`, (p, q) => String(Module.kenoWeb.loupeAt) !== String(q), [x, y], first.at);
  const moved = await loupeAt(page);
  check(near(moved.at, x, y) && moved.same, `cell ${n}: the loupe marks ${moved.at} after the move`);
  await page.touchscreen.touchEnd();
  check(await page.evaluate(() => document.getElementById("loupe").hidden), "the loupe stays after the finger lifts");
  await until(page, `cell ${n} picked through the loupe`, p => kenoColor(...p) === 7, moved.at);
}

// Waits until the page has been laid out again and the game, waiting for input, has taken
// every event (the new area among them): a frame for the layout, then the game.
async function settled(page) {
  await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await until(page, "the game waiting, every event taken", () => Module.kenoWeb.waitingForInput && !Module.kenoWeb.events.length);
}

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const same = (a, b) => ["left", "top", "width", "height"].every(k => Math.abs(a[k] - b[k]) < 0.5);

const kScreens = [
  ["upright", { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, [12, 44, 12]],
  ["on its side", { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, [5, 78]],
];

try {
  // Where the browser lets sound start only at a gesture, the notice line asks for the tap
  // that the welcome asks for anyway, and the tap starts the sound. Headless Chromium plays
  // without a gesture whatever its autoplay policy, so the page's AudioContext is made to
  // keep to the rule that phones' browsers keep: suspended until resumed in a gesture.
  {
    const page = await open(browser, url, { viewport: kScreens[0][1], beforeLoad: () => {
      window.AudioContext = class extends AudioContext {
        get state() { return this.allowed ? super.state : "suspended"; }
        resume() {
          if (!navigator.userActivation.isActive) return Promise.reject(new DOMException("no gesture", "NotAllowedError"));
          this.allowed = true;
          return super.resume();
        }
      };
    } });
    await welcome(page);
    await until(page, "the notice asking for a tap", () => document.getElementById("notice").textContent === "Tap to turn the sound on");
    await tap(page, 320, 240);
    // Once running the sound may pause again for silence: what counts is that it started.
    await until(page, "the sound on after the tap", () => Module.kenoWeb.soundStarted && !document.getElementById("notice").textContent);
    await barIs(page, "the bet menu after the same tap", kBetBar);
    console.log("the notice asked for a tap until the tap that left the welcome started the sound");
    await page.close();
  }

  for (const [name, viewport, picks] of kScreens) {
    const page = await open(browser, url, { viewport });
    await welcome(page);
    {
      // A touch screen shows no arrow from the start: the welcome is the page as the game drew it.
      const { canvas, recording } = await recordingAndCanvas(page);
      const { differ, first } = replayAgainst(keno, dir, recording, canvas);
      check(differ === 0, `${name}: the welcome shows an arrow: ${differ} pixels differ, the first at (${first % 640}, ${Math.floor(first / 640)})`);
    }
    const box = await rect(page, "#screen"), line = await rect(page, "#sideways");
    check(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${name}: the page is ${box.width} x ${box.height}`);
    if (viewport.height > viewport.width) {
      check(Math.abs(box.width - viewport.width) < 1, `${name}: the page is ${box.width} wide`);
      check(line.shown && line.top >= box.bottom - 1, `${name}: the line about turning the phone is not under the page`);
    } else {
      check(Math.abs(box.height - viewport.height) < 1, `${name}: the page is ${box.height} high`);
      check(!line.shown, `${name}: the line about turning the phone shows`);
      const menu = await rect(page, "#menu");
      check(menu.shown && menu.left >= box.right - 1 && menu.width >= 44 && menu.height >= 44, `${name}: the menu button is at ${JSON.stringify(menu)}`);
    }

    // The page stays put as the notice line comes and goes (here around How to play).
    const kept = "Picks will not be kept: this browser does not let the game store them.";
    const notice = async change => {
      await page.evaluate((change, text) => Module[change](text), change, kept);
      await settled(page);
      const now = await rect(page, "#screen");
      check(same(now, box), `${name}: after the ${change} the page is at ${JSON.stringify(now)}, not ${JSON.stringify(box)}`);
    };
    await settled(page);
    await notice("notice");
    // How to play (behind "Menu" on a wide screen) leaves the whole page in sight, and the
    // notice line and the buttons; a tap outside it, here on the page, closes it (and is the
    // welcome's tap).
    if (viewport.width > viewport.height) await page.tap("#menu");
    await page.tap("#how");
    await settled(page);
    const help = await rect(page, "#help"), smaller = await rect(page, "#screen");
    check(help.shown && help.height > 100 && help.bottom <= viewport.height + 0.5 && help.right <= viewport.width + 0.5,
          `${name}: How to play is at ${JSON.stringify(help)}`);
    for (const other of ["#screen", "#notice", "#how", "#menu"]) {
      const r = await rect(page, other);
      check(!r.shown || !r.width || !overlap(help, r), `${name}: How to play covers ${other} at ${JSON.stringify(r)}`);
    }
    check(smaller.width > viewport.width / 3, `${name}: with How to play the page is ${smaller.width} wide`);
    await tap(page, 320, 240);
    await barIs(page, "the bet menu", kBetBar);
    await until(page, "How to play closed", () => document.getElementById("help").hidden);
    await settled(page);
    check(same(await rect(page, "#screen"), box), `${name}: the page is not back at its place after How to play`);
    await notice("unnotice");
    await tap(page, 60, 440);  // Bet 1
    await barIs(page, "the main menu", kMainBar);
    await tap(page, 60, 440);  // Erase
    await barIs(page, "the picking bar", kPickBar);
    // A finger that slides off the page before it lifts gives nothing.
    const before = await page.evaluate(() => Module.kenoWeb.recording.reduce((n, b) => n + b.length, 0));
    await page.touchscreen.touchStart(...await toScreen(page, ...cellPoint(picks[0])));
    await page.touchscreen.touchMove(...(viewport.height > viewport.width ? [box.left + 20, box.bottom + 30] : [box.right + 30, box.top + 20]));
    await until(page, "the loupe gone off the page", () => document.getElementById("loupe").hidden);
    await page.touchscreen.touchEnd();
    await new Promise(r => setTimeout(r, 300));
    const after = await page.evaluate(() => Module.kenoWeb.recording.reduce((n, b) => n + b.length, 0));
    check(after === before && await page.evaluate(p => kenoColor(...p), cellPoint(picks[0])) === 1,
          `${name}: a finger lifted off the page gave the game input`);
    for (const n of picks) await pickThroughLoupe(page, n);
    // The browser zooms (a pinch), but a quick double tap on the page is two taps, no zoom: a
    // number picked twice takes two places.
    check(!(await page.$eval("meta[name=viewport]", m => m.content)).includes("user-scalable") &&
          await page.$eval("#screen", c => getComputedStyle(c).touchAction) === "pinch-zoom", `${name}: zoom is not as it should be`);
    await tap(page, ...cellPoint(picks[1]));
    await tap(page, ...cellPoint(picks[1]));
    await new Promise(r => setTimeout(r, 500));
    check(await page.evaluate(() => visualViewport.scale) === 1, `${name}: a double tap zoomed the page`);
    await tap(page, 550, 440);  // END
    await barIs(page, "the main menu after picking", kMainBar);
    await tap(page, 140, 440);  // Start
    await gameOver(page);
    // No arrow after a touch: the canvas is the page as the game drew it.
    const { canvas, recording } = await recordingAndCanvas(page);
    const { differ, first } = replayAgainst(keno, dir, recording, canvas);
    check(differ === 0, `${name}: ${differ} pixels differ from the replay, the first at (${first % 640}, ${Math.floor(first / 640)})`);
    console.log(`${name}: a whole game by taps on a ${box.width} x ${box.height} page, ${picks.length} picks through the loupe; ` +
                "its recording replays to the canvas, pixel for pixel");
    if (viewport.height > viewport.width) {
      // A tap on Start during the draw is not carried out after it: Start again, and once the
      // board is cleared and the draw under way, Start is tapped; that game ends, and the menu
      // waits with two games played. The recording holds the tap, before the game's end.
      await tap(page, 140, 440);
      await until(page, "the board cleared", p => ![4, 9].includes(kenoColor(...p)), slotPoint(20));
      await until(page, "the draw under way", p => [4, 9].includes(kenoColor(...p)), slotPoint(1));
      await tap(page, 140, 440);
      await gameOver(page);
      const lines = await recordedLines(page);
      const indices = pattern => lines.flatMap((l, i) => (pattern.test(l) ? [i] : []));
      const games = indices(/^g /), taps = indices(/ p 1$/).filter(i => i > games[0]);
      check(taps.length === 2 && taps[1] < games[1], `${name}: the tap on Start came after the draw`);
      check(games.length === 2, `${name}: the tap during the draw started another game (${games.length} games)`);
      const again = await recordingAndCanvas(page);
      const replayed = replayAgainst(keno, dir, again.recording, again.canvas);
      check(replayed.differ === 0, `${name}: after the tap during the draw ${replayed.differ} pixels differ from the replay`);
      console.log(`${name}: a tap on Start during the draw started no second game; the recording replays to the canvas`);
    }
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
  rmSync(dir, { recursive: true, force: true });
}
