// The game's service worker: it keeps one whole build of the game in the browser's cache
// storage, so that the game starts without the network, and from the second visit on without
// downloading anything.
//
// Each build has its own cache, "zoo-<version>", the version being a hash of the build's files
// (tools/web/site.js stamps it, with the list of files, into the BUILD line below).
//   - Installing fills that cache with every file of the list, each checked against its size
//     and SHA-256 (what the page already downloaded and put there is checked, not fetched
//     again); one missing or wrong file and the install fails, to be tried at the next visit.
//     Then the new worker takes over at once.
//   - The page asks for its files with ?v=<its version>; each request is answered from that
//     version's cache, so a page keeps getting the files of its own build even after a new
//     build took over. A page of a version whose cache is gone is told so (409), and reloads.
//     The page itself (a navigation) comes from the newest build: the next start is new.
//   - A build's cache is deleted once no open page runs that build (the pages are asked).
// Anything not on the list goes to the network as if there were no worker.
'use strict';

const BUILD = /*@BUILD@*/null;
const PREFIX = 'zoo-';
const CACHE = PREFIX + BUILD.version;
const KNOWN = new Set(BUILD.files.map((f) => f.name));

// The site's folder (the worker's scope), so the game works from any folder of a host.
const SCOPE = new URL(self.registration.scope);

function nameOf(url) {
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return null;
  const name = url.pathname.slice(SCOPE.pathname.length);
  return name === '' ? 'index.html' : name;
}

async function sha256(buffer) {
  const digest = await crypto.subtle.digest('SHA-256', buffer);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function matches(response, file) {
  if (!response || !response.ok) return false;
  const bytes = await response.arrayBuffer();
  return bytes.byteLength === file.size && (await sha256(bytes)) === file.sha256;
}

async function keep(cache, file) {
  const key = new URL(file.name, SCOPE).href;
  const cached = await cache.match(key);
  if (cached && (await matches(cached.clone(), file))) return;
  // Asked of the host, which must serve this build (the HTTP cache may answer, once the host
  // has said its copy is still the one: the checksum below tells).
  const response = await fetch(new Request(file.name === 'index.html' ? SCOPE.href : key, { cache: 'no-cache' }));
  if (!(await matches(response.clone(), file))) {
    throw new Error(`${file.name} is not the one of build ${BUILD.version}`);
  }
  const headers = new Headers();
  const type = response.headers.get('Content-Type');
  if (type) headers.set('Content-Type', type);
  await cache.put(key, new Response(await response.arrayBuffer(), { status: 200, headers }));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(BUILD.files.map((file) => keep(cache, file)));
    await self.skipWaiting();
  })());
});

// Asks every open page which build it runs (a page that does not answer in time runs none).
async function versionsInUse() {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  const answers = await Promise.all(pages.map((page) => new Promise((resolve) => {
    const channel = new MessageChannel();
    const timer = setTimeout(() => resolve(null), 1500);
    channel.port1.onmessage = (e) => {
      clearTimeout(timer);
      resolve(e.data && e.data.version);
    };
    page.postMessage({ type: 'zoo-version?' }, [channel.port2]);
  })));
  return new Set(answers.filter(Boolean));
}

// Deletes the caches of builds that no open page runs; this build's own stays.
async function tidy() {
  const inUse = await versionsInUse();
  inUse.add(BUILD.version);
  const names = await caches.keys();
  await Promise.all(names
    .filter((n) => n.startsWith(PREFIX) && !inUse.has(n.slice(PREFIX.length)))
    .map((n) => caches.delete(n)));
}

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    await self.clients.claim();
    await tidy();
  })());
});

self.addEventListener('message', (event) => {
  const data = event.data || {};
  // A page has started: old builds' files may go, and a newer build may be on the host.
  if (data.type === 'zoo-tidy') {
    event.waitUntil(Promise.all([tidy(), self.registration.update().catch(() => {})]));
  }
  // The page's connectivity probe: does the host answer at all?
  if (data.type === 'zoo-reach?' && event.ports[0]) {
    const port = event.ports[0];
    event.waitUntil(fetch(new Request(new URL('sw.js?reach=' + Date.now(), SCOPE).href,
      { method: 'HEAD', cache: 'no-store' }))
      .then(() => true, () => false)
      .then((reachable) => port.postMessage({ reachable })));
  }
  if (data.type === 'zoo-build?' && event.ports[0]) event.ports[0].postMessage({ version: BUILD.version });
});

async function answer(request, name, version) {
  const key = new URL(name, SCOPE).href;
  if (await caches.has(PREFIX + version)) {
    const hit = await (await caches.open(PREFIX + version)).match(key);
    if (hit) return hit;
  } else if (version !== BUILD.version) {
    // A page of a build that is gone: its files are no more; it reloads into this build.
    return new Response('', { status: 409, statusText: 'build replaced' });
  }
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const name = nameOf(url);
  if (name === null) return;
  if (request.mode === 'navigate') {
    if (name !== 'index.html') return;
    event.respondWith((async () => {
      const cache = await caches.open(CACHE);
      return (await cache.match(new URL('index.html', SCOPE).href)) || fetch(request);
    })());
    return;
  }
  if (!KNOWN.has(name)) return;
  event.respondWith(answer(request, name, url.searchParams.get('v') || BUILD.version));
});
