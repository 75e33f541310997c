// The web game's service worker: it keeps the game's files for play without a network. The
// build puts kBuild before this text (stamp_service_worker.cmake): each file's SHA-256, and a
// version made from them, so that every new build is a new worker with a cache of its own. A
// page is served wholly from the cache of the worker that controls it; a new build's worker
// fills its cache, takes over, and drops the old cache, so the next visit is the new build.
// Each deployment of the game on a site is a scope with a worker of its own: a cache is named
// for its scope, and a worker drops only its own scope's older caches.
const kScope = new URL(self.registration.scope).pathname;
const kCache = `keno-${kBuild.version} ${kScope}`;

const hex = bytes => Array.from(new Uint8Array(bytes), b => b.toString(16).padStart(2, "0")).join("");

// The files as the network has them, refused unless each is this build's (a deploy copied
// file by file has the new worker beside old files for a while): a refusal fails the install,
// the old build plays on whole, and the next visit's check of the worker tries again.
function fetchBuild() {
  return Promise.all(Object.entries(kBuild.files).map(async ([file, digest]) => {
    // Past the browser's HTTP cache, which may still hold the last build's files.
    const response = await fetch(new Request(file, { cache: "reload" }));
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    if (hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer())) !== digest)
      throw new Error(`${file} is not of build ${kBuild.version}`);
    return [file, response];
  }));
}

self.addEventListener("install", event => {
  event.waitUntil(fetchBuild().then(async files => {
    const cache = await caches.open(kCache);
    await Promise.all(files.map(([file, response]) => cache.put(file, response)));
    await self.skipWaiting();
  }));
});

// An older build's cache of this scope: named for the scope, or one named "keno-VERSION" (as
// caches were before they carried their scope) whose files are this scope's.
async function isOlderOwn(name) {
  if (name === kCache) return false;
  if (name.startsWith("keno-") && name.endsWith(` ${kScope}`)) return true;
  if (!/^keno-[0-9a-f]{16}$/.test(name)) return false;
  const kept = await (await caches.open(name)).keys();
  return kept.some(request => new URL(".", request.url).pathname === kScope);
}

self.addEventListener("activate", event => {
  event.waitUntil(caches.keys().then(async names => {
    const older = await Promise.all(names.map(isOlderOwn));
    await Promise.all(names.filter((name, i) => older[i]).map(name => caches.delete(name)));
  }));
});

// The game's files from the cache (the network where the cache has lost one); a navigation to
// the game's folder is its page. Anything else goes to the network as it would without a worker.
self.addEventListener("fetch", event => {
  const request = event.request, url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin || !url.pathname.startsWith(kScope)) return;
  let file = url.pathname.slice(kScope.length);
  if (request.mode === "navigate" && file === "") file = "index.html";
  if (!Object.hasOwn(kBuild.files, file)) return;
  event.respondWith(caches.open(kCache).then(cache => cache.match(file)).then(kept => kept || fetch(request)));
});
