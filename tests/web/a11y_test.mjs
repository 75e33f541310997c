// The page without sight: the canvas has a name, and a polite live region says the game as it
// goes, read here through Chromium's accessibility tree: the prompt, the menu bar's choices,
// each drawn number once and whether it is a hit, and at GAME OVER the draw's summary, which
// must agree with the board. axe-core (pinned in package-lock.json) finds no serious or
// critical violation on the welcome, the board and the fatal report.
//   node a11y_test.mjs WEB_FOLDER
import { createRequire } from "node:module";
import { cellPoint, check, launch, loadPuppeteer, open, playByKeys, serve, toMainMenu, until, welcome } from "./harness.mjs";

const folder = process.argv[2];
const puppeteer = await loadPuppeteer(folder);
let axe = null;
try {
  axe = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
} catch {
  console.log("SKIPPED: the web tests need axe-core (npm ci in tests/web)");
  process.exit(77);
}
const { server, url } = await serve(folder);
const browser = await launch(puppeteer);

// The serious and critical violations axe-core finds on the page as it is.
async function violations(page, where) {
  await page.addScriptTag({ path: axe });
  const found = await page.evaluate(async () => (await axe.run(document, { resultTypes: ["violations"] })).violations
    .filter(v => v.impact === "serious" || v.impact === "critical").map(v => `${v.id} (${v.impact}): ${v.help}`));
  check(found.length === 0, `axe-core on ${where}: ${found.join("; ")}`);
}

// The accessibility tree's nodes, flat.
function nodes(tree) {
  return [tree, ...(tree.children || []).flatMap(nodes)];
}

// The live region's lines as the accessibility tree has them.
async function spoken(page) {
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const log = nodes(tree).find(n => n.role === "log");
  check(log, "no live region in the accessibility tree");
  return (log.children || []).map(p => nodes(p).filter(n => n.role === "StaticText").map(n => n.name).join(""));
}

try {
  const page = await open(browser, url);
  await welcome(page);
  const tree = await page.accessibility.snapshot();
  const board = nodes(tree).find(n => n.role === "application");
  check(board && board.name === "Keno board", `the canvas is ${JSON.stringify(board)}`);
  await until(page, "the welcome said", () => document.getElementById("spoken").textContent.includes("Continue"));
  check((await spoken(page)).at(-1).endsWith("CLICK! or Press a key to Continue..."), "the welcome's prompt is not said");
  await violations(page, "the welcome");

  await toMainMenu(page);
  await until(page, "the main menu said", () => document.getElementById("spoken").lastElementChild.textContent.startsWith("Erase, Start"));
  await violations(page, "the board");
  await page.keyboard.press("e");
  await until(page, "the picking said", () => document.getElementById("spoken").lastElementChild.textContent.includes("HELP, END"));
  check((await spoken(page)).at(-1).startsWith("Pick 1 to 10 Numbers!"), "the picking's help is not said");

  // A fresh visit, and a whole game by keys.
  const picks = [6, 26, 46, 66];
  const before = (await spoken(page)).length;
  await page.reload();
  await page.waitForFunction(() => Module.kenoWeb && Module.kenoWeb.frames > 0);
  await playByKeys(page, picks);
  await until(page, "the summary said", () => document.getElementById("spoken").textContent.includes("Drawn"));
  const lines = await spoken(page);
  const summary = lines.find(l => l.startsWith("Drawn"));
  check(summary && lines.at(-1).startsWith(summary), `the last line is not the draw's summary: ${lines.at(-1)}`);
  const drawn = summary.slice(6, summary.indexOf(".")).split(", ").map(Number);
  const colors = await page.evaluate(c => c.map(p => kenoColor(...p)), Array.from({ length: 80 }, (_, n) => cellPoint(n + 1)));
  check(drawn.length === 20 && drawn.every(n => colors[n - 1] === 4 || colors[n - 1] === 9),
        `the summary's draw ${drawn} is not the board's`);
  const hits = drawn.filter(n => picks.includes(n));
  check(summary.includes(`. ${hits.length} hits${hits.length ? ": " + hits.join(", ") : ""}.`), `the summary's hits: ${summary}`);
  // Each number said once, in the order drawn, with whether it is a hit.
  const said = lines.join(" ").match(/\b\d+ (hit|miss)\./g);
  const expected = drawn.map(n => `${n} ${picks.includes(n) ? "hit" : "miss"}.`);
  check(JSON.stringify(said) === JSON.stringify(expected), `the numbers said: ${said}`);
  check(lines.every((l, i) => i === 0 || l !== lines[i - 1]), "a line is said twice");
  console.log(`the live region: ${before} lines to the picking; a fresh visit, then ${lines.length} for a game, the last "${lines.at(-1)}"`);

  // The fatal report of a bad stored picks file.
  await page.evaluate(() => FS.writeFile("/picks/DUDE10.DAT", "99999999\r\n0\r\n"));
  await page.evaluate(() => new Promise(resolve => FS.syncfs(false, resolve)));
  await page.reload();
  await until(page, "the fatal report waiting", () => Module.kenoWeb && Module.kenoWeb.waitingForInput);
  await violations(page, "the fatal report");
  await page.keyboard.press("Enter");
  await until(page, "the way out", () => !document.getElementById("forget").hidden);
  await violations(page, "the fatal report's way out");
  console.log("axe-core: no serious or critical violation on the welcome, the board and the fatal report");
} finally {
  await browser.close();
  server.close();
}
