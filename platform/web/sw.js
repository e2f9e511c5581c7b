// The page's offline copy (a service worker): the files of one build, kept in a cache named after
// the build, so that after a first visit the page starts and plays without the network. A new
// build comes as a new sw.js: the browser installs it at the next visit, it fetches the new files
// into a cache of their own, takes over at once, and the visit after plays the new build. The
// page asks for its script and module with the build in the address (?v=), so a page of the old
// build still running meanwhile gets its own files: the old build's cache stays until the build
// after the new one comes.
"use strict";
const build = "@DROWNLIGHT_PAGE_VERSION@";
const cacheName = "drownlight-" + build;
const files = ["./", "index.html", `drownlight.js?v=${build}`, `drownlight.wasm?v=${build}`,
               "manifest.webmanifest", "icon-48.png", "icon-128.png", "icon-256.png"];
const buildsKept = 2;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName)
    // The page anew from the server; the build's own files may come from the browser's cache,
    // where the page has just put them (their addresses name the build).
    .then((cache) => cache.addAll(files.map((f) =>
      new Request(f, {cache: f.includes("?v=") ? "default" : "reload"}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  // CacheStorage lists the caches in the order they were made: the newest builds are last.
  event.waitUntil(caches.keys()
    .then((names) => {
      const ours = names.filter((n) => n.startsWith("drownlight-") && n !== cacheName);
      return Promise.all(ours.slice(0, Math.max(0, ours.length - (buildsKept - 1)))
        .map((n) => caches.delete(n)));
    })
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page itself comes from this build's cache; its script and module from the cache of the
  // build they belong to; anything else from the network.
  const found = request.mode === "navigate"
    ? caches.open(cacheName).then((cache) => cache.match(request, {ignoreSearch: true}))
    : caches.match(request);
  event.respondWith(found.then((hit) => hit || fetch(request)));
});
