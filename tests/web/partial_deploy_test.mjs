// A deploy copied file by file: the next build's worker and page are in place while the old
// build's keno.js is still there. The new worker refuses that mix (a file is not the one it
// was stamped with), the visit runs the old build whole and its cache stays; once the deploy
// is complete, the next visit's check of the worker takes the new build, and the visit after
// it runs the new build whole. Each visit runs one build's files.
//   node partial_deploy_test.mjs WEB_FOLDER CMAKE WEB_SOURCE   (WEB_SOURCE: src/platform/web)
import { copyFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { activeCache, check, copyOfBuild, launch, loadPuppeteer, open, rebuild, serve, welcome } from "./harness.mjs";

const [built, cmake, source] = process.argv.slice(2);
const puppeteer = await loadPuppeteer(built);
// The site's folder holds the old build; the next build differs in its page and its script.
const site = copyOfBuild(built), next = copyOfBuild(built);
rebuild(next, { "index.html": "<!-- the next build -->\n", "keno.js": ";\nvar kenoNextBuild = true;\n" }, cmake, source);
const deploy = files => files.forEach(file => copyFileSync(join(next, file), join(site, file)));
const { server, url } = await serve(site, { prefix: "/keno/" });
const browser = await launch(puppeteer);

// The build a visit runs, by its page and its script: "old", "new", or "a mix".
const buildRun = page => page.evaluate(() => {
  const page = new XMLSerializer().serializeToString(document).includes("the next build");
  const script = typeof kenoNextBuild !== "undefined";
  return page !== script ? "a mix" : page ? "new" : "old";
});

// Checks the worker now (or joins the check under way) and waits for the install it starts to
// end: "redundant" when the install failed, "activated" when it took over, "none" without one.
const installEnds = page => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  const worker = registration.installing;
  if (!worker) return "none";
  await new Promise(resolve => {
    const ended = () => ["redundant", "activated"].includes(worker.state) && resolve();
    worker.addEventListener("statechange", ended);
    ended();
  });
  return worker.state;
});

const ownCaches = page => page.evaluate(async () => {
  const scope = new URL((await navigator.serviceWorker.getRegistration()).scope).pathname;
  return (await caches.keys()).filter(name => name.endsWith(` ${scope}`));
});

// Opens the game and checks that the visit runs the build `expected`.
async function visit(expected, what) {
  const page = await open(browser, url);
  await welcome(page);
  const build = await buildRun(page);
  check(build === expected, `${what}: the visit runs ${build}, not the ${expected} build`);
  return page;
}

try {
  const first = await visit("old", "the first visit");
  const old = await activeCache(first);
  await first.close();

  deploy(["keno_sw.js", "index.html"]);
  for (const attempt of ["the first visit", "the next visit"]) {
    const page = await visit("old", `${attempt} during the deploy`);
    const ended = await installEnds(page);
    check(ended === "redundant", `${attempt} during the deploy: the new worker's install ended "${ended}"`);
    const kept = await ownCaches(page);
    check(kept.length === 1 && kept[0] === old, `${attempt} during the deploy: the caches are ${kept}, not ${old} alone`);
    await page.close();
  }
  console.log(`during the deploy: the new worker refused the old keno.js twice, and ${old} played on whole`);

  deploy(["keno.js"]);
  const finding = await visit("old", "the visit that finds the whole deploy");
  const taken = await activeCache(finding, old);
  await finding.close();
  const after = await visit("new", "the visit after the deploy");
  const script = await after.evaluate(async name => (await (await caches.open(name)).match("keno.js")).text(), taken);
  check(script.includes("kenoNextBuild"), `${taken} holds the old keno.js`);
  console.log(`the deploy complete: the next check took ${taken}, and the visit after it ran the new build whole`);
} finally {
  await browser.close();
  server.close();
  rmSync(site, { recursive: true, force: true });
  rmSync(next, { recursive: true, force: true });
}
