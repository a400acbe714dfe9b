// Hoopforge: the site's service worker, which keeps the site for offline use (the build writes sw.js from this)
// It keeps every file of the site, as one build made them, in a cache named
// after their contents, and answers the page and its workers from there, so
// that after one visit the page works with no network at all. A new build
// brings a new worker, which waits until a page asks it to take over.
//
// A tab runs one build from start to end: the page a tab loads runs the
// newest build the site has, and it and the workers it starts are answered
// from that build's cache until it loads again, however many builds take over
// meanwhile; a build's cache goes once no tab or worker runs it.
//
// Its caches and its record of who runs which build are named after its
// scope, so that two sites of one origin (/stable/ and /beta/, say) each keep
// and clean only their own.
const version = '@HOOPFORGE_SITE_VERSION@';
const files = [@HOOPFORGE_SITE_FILES@
];
const scope = self.registration.scope;
const ownPrefix = `hoopforge ${new URL(scope).pathname} `;
const cacheName = `${ownPrefix}${version}`;
const runnersName = `${ownPrefix}runners`;
// Caches of builds from before their names held their scope.
const unscopedPrefix = 'hoopforge-';

// The build a tab or a worker runs, kept under its client id: { build, owner,
// at }, the owner being the tab that started a worker, at when it was kept.
// Kept in a cache, as a service worker's memory goes whenever the browser
// stops it.
const runnerKey = (id) => new URL(`?runner=${encodeURIComponent(id)}`, scope).href;

async function recordRunner(id, build, owner = id) {
    if (!id)
        return;
    const runners = await caches.open(runnersName);
    await runners.put(runnerKey(id), new Response(JSON.stringify({ build, owner, at: Date.now() })));
}

async function buildOf(id) {
    const found = id ? await (await caches.open(runnersName)).match(runnerKey(id)) : undefined;
    return found ? (await found.json()).build : null;
}

const youngest = 60_000; // ms a record is kept for a client the browser does not list yet
const listedWait = 100; // ms between looks for a tab that is loading
const listedTries = 100;

// Once the tab a page loads in is listed among the clients, and so the page
// it replaces has gone.
async function whenListed(id) {
    for (let tries = 0; id && tries < listedTries && !(await self.clients.get(id)); ++tries)
        await new Promise((resolve) => setTimeout(resolve, listedWait));
}

// Forgets the tabs and workers that have gone, and removes the caches of this
// site that no one runs any more; the caches of other scopes stay.
async function cleanUp() {
    const live = new Set((await self.clients.matchAll({ includeUncontrolled: true, type: 'all' })).map((c) => c.id));
    const runners = await caches.open(runnersName);
    const kept = new Set([version]);
    for (const key of await runners.keys()) {
        const { build, owner, at } = await (await runners.match(key)).json();
        // A browser may not list a worker among its clients (its tab stands
        // for it), nor a tab still loading (whose build, the newest, stays).
        if (live.has(new URL(key.url).searchParams.get('runner')) || live.has(owner))
            kept.add(build);
        else if (Date.now() - at >= youngest)
            await runners.delete(key);
    }
    for (const name of await caches.keys()) {
        if (name.startsWith(ownPrefix) && name !== runnersName && !kept.has(name.slice(ownPrefix.length)))
            await caches.delete(name);
        else if (name.startsWith(unscopedPrefix) && await (await caches.open(name)).match(new URL('index.html', scope).href))
            await caches.delete(name);
    }
}

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(cacheName).then((cache) =>
        cache.addAll(files.map((name) => new Request(new URL(name, scope), { cache: 'reload' })))));
});

// The tabs open before any worker was the site's (a first visit) run this
// build, which they loaded from the server; the tabs of an older build keep
// theirs.
self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const client of await self.clients.matchAll({ includeUncontrolled: true, type: 'window' })) {
            if (await buildOf(client.id) === null)
                await recordRunner(client.id, version);
        }
        await cleanUp();
        await self.clients.claim();
    })());
});

self.addEventListener('message', (event) => {
    if (event.data === 'take over')
        self.skipWaiting();
});

async function answer(event, key) {
    let build;
    if (event.request.mode === 'navigate') {
        // A page loaded now runs this build.
        build = version;
        event.waitUntil(recordRunner(event.resultingClientId, build)
            .then(() => whenListed(event.resultingClientId)).then(cleanUp));
    } else {
        build = await buildOf(event.clientId) ?? version;
        // A worker runs the build of the tab that starts it.
        if (event.resultingClientId)
            await recordRunner(event.resultingClientId, build, event.clientId);
    }
    const cached = await (await caches.open(`${ownPrefix}${build}`)).match(key.href);
    return cached || fetch(event.request);
}

self.addEventListener('fetch', (event) => {
    const address = new URL(event.request.url);
    if (event.request.method !== 'GET' || !address.href.startsWith(scope))
        return;
    // The site's folder is its page.
    const key = address.pathname.endsWith('/') ? new URL('index.html', address) : address;
    key.search = '';
    event.respondWith(answer(event, key));
});
