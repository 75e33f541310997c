// The web game's service worker: it keeps the game's files for play without a network. The
// build puts kBuild before this text (stamp_service_worker.cmake): the files, and a version
// made from their content, so that every new build is a new worker with a cache of its own.
// A page is served wholly from the cache of the worker that controls it; a new build's worker
// fills its cache, takes over, and drops the old cache, so the next visit is the new build.
const kCache = "keno-" + kBuild.version;

self.addEventListener("install", event => {
  // Past the browser's HTTP cache, which may still hold the last build's files.
  const requests = kBuild.files.map(file => new Request(file, { cache: "reload" }));
  event.waitUntil(caches.open(kCache).then(cache => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
  event.waitUntil(caches.keys().then(names =>
    Promise.all(names.filter(name => name.startsWith("keno-") && name !== kCache).map(name => caches.delete(name)))));
});

// The game's files from the cache (the network where the cache has lost one); a navigation to
// the game's folder is its page. Anything else goes to the network as it would without a worker.
self.addEventListener("fetch", event => {
  const request = event.request, scope = new URL(self.registration.scope), url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let file = url.pathname.slice(scope.pathname.length);
  if (request.mode === "navigate" && file === "") file = "index.html";
  if (!kBuild.files.includes(file)) return;
  event.respondWith(caches.open(kCache).then(cache => cache.match(file)).then(kept => kept || fetch(request)));
});
