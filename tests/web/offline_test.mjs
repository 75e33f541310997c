// The web game as an installed app, served from a folder of the site (/games/keno/): Chromium
// finds it installable; after the first visit its service worker holds the game's files, so
// that with the network cut a reload shows the welcome and a whole game plays, and after Quit
// "Play again" starts a fresh run in which a game plays; and a new build
// (a changed page, its worker stamped anew) replaces the old cache on the next visit.
//   node offline_test.mjs WEB_FOLDER CMAKE WEB_SOURCE   (WEB_SOURCE: src/platform/web)
import { readdirSync, rmSync } from "node:fs";
import { activeCache, check, copyOfBuild, launch, loadPuppeteer, open, playByKeys, playOffline, quitAndPlayAgain, rebuild, serve, setOffline, welcome } from "./harness.mjs";

const [built, cmake, source] = process.argv.slice(2);
const puppeteer = await loadPuppeteer(built);
// A copy of the build, so that the test can make a new build of it.
const folder = copyOfBuild(built);
const { server, url } = await serve(folder, { prefix: "/games/keno/" });
const browser = await launch(puppeteer);

try {
  check(url.endsWith("/games/keno/"), `the game is served at ${url}`);
  const page = await open(browser, url);
  await welcome(page);
  const first = await activeCache(page);
  const files = readdirSync(folder).filter(f => f !== "keno_sw.js");
  const kept = await page.evaluate(async name => (await (await caches.open(name)).keys()).map(r => r.url), first);
  check(files.every(f => kept.includes(url + f)), `the cache holds ${kept}, not every one of ${files}`);

  const client = await page.createCDPSession();
  const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
  check(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);
  const manifest = await client.send("Page.getAppManifest");
  check(manifest.errors.length === 0, `the manifest has errors: ${JSON.stringify(manifest.errors)}`);
  console.log(`installable from ${url}; the service worker keeps ${kept.length} files in ${first}`);

  // No network: the reload comes from the service worker alone.
  await playOffline(page, client);
  console.log("offline: the reload showed the welcome and a whole game played");
  await setOffline(client, true);
  await quitAndPlayAgain(page);
  await playByKeys(page, [7]);
  await setOffline(client, false);
  console.log("offline: after Quit, Play again started a fresh run, and a game played");
  await page.close();

  // A new build: the page changes, and the build stamps the worker with a new version.
  rebuild(folder, { "index.html": "<!-- the next build -->\n" }, cmake, source);
  // The visit that finds the new build is the old build whole; the new worker then takes over.
  const visit = await open(browser, url);
  await welcome(visit);
  const second = await activeCache(visit, first);
  await visit.close();
  const next = await open(browser, url);
  await welcome(next);
  check(await activeCache(next) === second, `the next visit has a cache other than ${second}`);
  const html = await next.evaluate(async name => (await (await caches.open(name)).match("index.html")).text(), second);
  check(html.includes("the next build"), "the new cache holds the old page");
  check(await next.evaluate(() => new XMLSerializer().serializeToString(document).includes("the next build")), "the next visit shows the old page");
  console.log(`the new build replaced ${first} with ${second} on the next visit`);
} finally {
  await browser.close();
  server.close();
  rmSync(folder, { recursive: true, force: true });
}
