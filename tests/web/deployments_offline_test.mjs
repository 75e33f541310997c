// Two deployments of the web game on one site, /a/ and /b/, each of its own build: each
// service worker keeps its cache, named for its folder, beside the other's; a new build at /b/
// drops only /b/'s older cache; a cache of the names from before the caches carried their
// folder is dropped by its own folder's worker alone; and after /a/ and then /b/ (twice) were
// visited, /a/ still plays a whole game with the network cut.
//   node deployments_offline_test.mjs WEB_FOLDER CMAKE WEB_SOURCE   (WEB_SOURCE: src/platform/web)
import { rmSync } from "node:fs";
import { activeCache, check, copyOfBuild, launch, loadPuppeteer, open, playOffline, rebuild, serveEach,
         welcome } from "./harness.mjs";

const [built, cmake, source] = process.argv.slice(2);
const puppeteer = await loadPuppeteer(built);
const a = copyOfBuild(built), b = copyOfBuild(built);
rebuild(b, { "index.html": "<!-- the build at /b/ -->\n" }, cmake, source);
const { server, urls } = await serveEach({ "/a/": a, "/b/": b });
const browser = await launch(puppeteer);
// Caches as the workers named them before they carried their folder: one of /a/'s, one of /b/'s.
const kUnscoped = { "/a/": "keno-0123456789abcdef", "/b/": "keno-fedcba9876543210" };

const cacheNames = page => page.evaluate(async () => (await caches.keys()).sort());

// Opens the game at `path` and waits for its worker to be active; resolves to the page and
// the name of the worker's cache.
async function visit(path, older = null) {
  const page = await open(browser, urls[path]);
  await welcome(page);
  return [page, await activeCache(page, older)];
}

try {
  {
    // A page of the site that registers no worker (the manifest, as text) stores the unscoped
    // caches before either worker runs.
    const outside = await browser.newPage();
    await outside.goto(urls["/a/"] + "keno.webmanifest");
    await outside.evaluate(async unscoped => {
      for (const [path, name] of Object.entries(unscoped))
        await (await caches.open(name)).put(new URL(path + "index.html", location.href).href, new Response("an old build"));
    }, kUnscoped);
    await outside.close();
  }

  const [atA, cacheA] = await visit("/a/");
  check(cacheA.endsWith(" /a/"), `the cache at /a/ is named ${cacheA}`);
  let names = await cacheNames(atA);
  check(!names.includes(kUnscoped["/a/"]) && names.includes(kUnscoped["/b/"]),
        `/a/'s worker dropped the unscoped caches of its own and /b/'s, or kept both: ${names}`);

  const [atB, cacheB] = await visit("/b/");
  check(cacheB.endsWith(" /b/") && cacheB !== cacheA, `the cache at /b/ is named ${cacheB}`);
  names = await cacheNames(atB);
  check(JSON.stringify(names) === JSON.stringify([cacheA, cacheB].sort()), `after /a/ and /b/ the caches are ${names}`);
  await atB.close();
  console.log(`/a/ and /b/ each keep their own cache: ${names.join(", ")}`);

  rebuild(b, { "index.html": "<!-- the next build at /b/ -->\n" }, cmake, source);
  const [atB2, cacheB2] = await visit("/b/", cacheB);
  await atB2.close();
  const [atB3, againB] = await visit("/b/");
  check(againB === cacheB2, `the next visit at /b/ has ${againB}, not the new build's ${cacheB2}`);
  await atB3.close();
  names = await cacheNames(atA);
  check(JSON.stringify(names) === JSON.stringify([cacheA, cacheB2].sort()), `after /b/'s new build the caches are ${names}`);
  console.log(`a new build at /b/ replaced ${cacheB} with ${cacheB2} and kept ${cacheA}`);

  // No network: /a/ comes from its own worker's cache alone.
  await playOffline(atA, await atA.createCDPSession());
  console.log("offline at /a/ after /b/'s visits: the welcome and a whole game");
} finally {
  await browser.close();
  server.close();
  rmSync(a, { recursive: true, force: true });
  rmSync(b, { recursive: true, force: true });
}
