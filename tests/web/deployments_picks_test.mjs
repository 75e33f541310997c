// Deployments of the web game on one site (the root, /a/ and /b/) each keep their own picks:
// the picks saved at /a/ are not /b/'s, a file at /b/ that the game cannot read sends /b/
// alone into the fatal report, and "Forget the saved picks" there leaves /a/'s picks. The
// root's picks are in the database the game has always used, "/picks".
//   node deployments_picks_test.mjs WEB_FOLDER
import { barIs, cellPoint, check, kMainBar, kPickBar, launch, loadPuppeteer, open, serveEach, toMainMenu, until,
         welcome } from "./harness.mjs";

const folder = process.argv[2];
const puppeteer = await loadPuppeteer(folder);
const { server, urls } = await serveEach({ "/": folder, "/a/": folder, "/b/": folder });
const browser = await launch(puppeteer);
// Each deployment's picks folder, and so its database's name.
const kFolder = { "/": "/picks", "/a/": "/picks/a", "/b/": "/picks/b" };

// The numbers the board shows picked in the main menu.
const picked = page => page.evaluate(cells => cells.flatMap((p, i) => (kenoColor(...p) === 7 ? [i + 1] : [])),
                                     Array.from({ length: 80 }, (_, n) => cellPoint(n + 1)));

// Opens the game at `path`, goes to the main menu and checks the picks it shows.
async function picksAt(path, expected) {
  const page = await open(browser, urls[path]);
  await toMainMenu(page);
  const shown = await picked(page);
  check(shown.join() === expected.join(), `${path} shows the picks [${shown}], not [${expected}]`);
  return page;
}

// Picks `numbers` by keys from the main menu; the game saves them.
async function pick(page, numbers) {
  await page.keyboard.press("e");
  await barIs(page, "the picking bar", kPickBar);
  await page.keyboard.press("x");
  for (const n of numbers) {
    await page.keyboard.type(String(n));
    await page.keyboard.press("Enter");
  }
  await page.keyboard.press("Enter");
  await barIs(page, "the main menu after picking", kMainBar);
}

try {
  const atA = await picksAt("/a/", []);
  await pick(atA, [8, 80]);
  await atA.close();
  await (await picksAt("/a/", [8, 80])).close();
  const atB = await picksAt("/b/", []);
  console.log("the picks saved at /a/ show at /a/ again, not at /b/");

  // A picks file the game cannot read, stored at /b/.
  await atB.evaluate(dir => FS.writeFile(`${dir}/DUDE10.DAT`, "99999999\r\n0\r\n"), kFolder["/b/"]);
  await atB.evaluate(() => new Promise(resolve => FS.syncfs(false, resolve)));
  await atB.reload();
  await until(atB, "the fatal report waiting", () => Module.kenoWeb && Module.kenoWeb.waitingForInput);
  await (await picksAt("/a/", [8, 80])).close();
  await atB.keyboard.press("Enter");
  await until(atB, "the way out", () => !document.getElementById("forget").hidden);
  await Promise.all([atB.waitForNavigation(), atB.click("#forget")]);
  await welcome(atB);
  await atB.close();
  await (await picksAt("/b/", [])).close();
  await (await picksAt("/a/", [8, 80])).close();
  console.log("a bad file at /b/: /b/ in the report and then forgotten, /a/ keeping its picks throughout");

  const atRoot = await picksAt("/", []);
  await pick(atRoot, [3, 33]);
  const databases = await atRoot.evaluate(async () => (await indexedDB.databases()).map(d => d.name).sort());
  check(databases.join() === Object.values(kFolder).sort().join(), `the site's databases are ${databases}`);
  const roots = await atRoot.evaluate(() => FS.readdir("/picks"));
  check(roots.includes("DUDE10.DAT"), `the root's picks folder holds ${roots}`);
  await atRoot.close();
  await (await picksAt("/", [3, 33])).close();
  console.log(`the root's picks in "/picks", as ever; the site's databases: ${databases.join(", ")}`);
} finally {
  await browser.close();
  server.close();
}
