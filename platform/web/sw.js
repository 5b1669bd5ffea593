// The offline copy of Velmora's page. On install it fetches every file the
// page needs into a cache named after the build; afterwards it answers
// those files from the cache, so the game starts without a network once it
// has been loaded. A new build has a new version (the build stamps it from
// the files' contents), so the browser installs a new worker, which fills
// a new cache and drops the old ones when it takes over.
//
// Everything else (the remote configuration, cross-promotion requests)
// goes to the network untouched.
"use strict";

const VERSION = "@VELMORA_WEB_VERSION@";
const CACHE = "velmora-" + VERSION;
const FILES = [
  "./",
  "velmora.html",
  "velmora.js",
  "velmora.wasm",
  "velmora.worker.js",
  "velmora.data",
  "manifest.webmanifest",
  "icons/icon-180.png",
  "icons/icon-192.png",
  "icons/icon-512.png",
  "icons/icon-maskable-512.png",
];

const scopeUrl = new URL(self.registration.scope);
const cachedPaths = new Set(FILES.map((f) => new URL(f, scopeUrl).pathname));

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // "reload": past the HTTP cache, so the copy is this build's files.
      await cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" })));
      await self.skipWaiting();
    })()
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith("velmora-") && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })()
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== scopeUrl.origin || !cachedPaths.has(url.pathname)) return;
  // The page with any query string (?autoplay=3) is the same page.
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      const hit = await cache.match(url.pathname, { ignoreSearch: true });
      if (hit) return hit;
      const answer = await fetch(request);
      if (answer.ok && answer.type === "basic") await cache.put(url.pathname, answer.clone());
      return answer;
    })()
  );
});
