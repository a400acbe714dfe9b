// Hoopforge: the page's tests' way to a browser: the built site served on loopback, and a page of it opened
// In Debian's headless Chromium or Firefox ESR, both driven by puppeteer-core
// (Firefox through WebDriver BiDi).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, createReadStream, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync }
    from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { site } from './library.mjs';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.gif': 'image/gif',
    '.png': 'image/png',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
};

const here = path.dirname(fileURLToPath(import.meta.url));

// A static server for the site, as any static host serves it (as Python's
// http.server does: a file's time to the second as Last-Modified, and 304 Not
// Modified to a browser that has a copy of that second); `headers` go
// with every answer (a policy, say), each answer waits for `before(path)` (a
// slow server), and stop() ends it with its connections.
export async function serveSite({ root = site, headers = {}, before = async () => {} } = {}) {
    const server = createServer(async (request, response) => {
        const address = new URL(request.url, 'http://localhost');
        await before(address.pathname);
        let file = path.join(root, decodeURIComponent(address.pathname));
        if (!file.startsWith(root)) {
            response.writeHead(403).end();
            return;
        }
        let modified;
        try {
            if (statSync(file).isDirectory())
                file = path.join(file, 'index.html');
            modified = Math.floor(statSync(file).mtimeMs / 1000) * 1000;
        } catch {
            response.writeHead(404).end();
            return;
        }
        const since = Date.parse(request.headers['if-modified-since'] ?? '');
        if (modified <= since) {
            response.writeHead(304, headers).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
            'Last-Modified': new Date(modified).toUTCString(), ...headers });
        createReadStream(file).pipe(response);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        server,
        origin: `http://127.0.0.1:${server.address().port}`,
        stop() {
            server.close();
            server.closeAllConnections();
        },
    };
}

// A copy of the built site in `folder` (a new one where none is given), as
// a build made a while ago: a build the test makes of it next is newer to the
// second, as a server's Last-Modified tells it.
export function copySite(folder = mkdtempSync(path.join(tmpdir(), 'hoopforge-site-'))) {
    cpSync(site, folder, { recursive: true });
    const made = new Date(Date.now() - 60_000);
    for (const name of readdirSync(folder, { recursive: true }))
        utimesSync(path.join(folder, name), made, made);
    return folder;
}

// The build's last step again in a copy of the site: its service worker
// written for the files the worker lists now, with their contents now.
export function rebuildServiceWorker(folder) {
    const listed = readFileSync(path.join(folder, 'sw.js'), 'utf8').match(/const files = \[([^\]]*)\]/)[1];
    const files = [...listed.matchAll(/'([^']+)'/g)].map((match) => match[1]).join(';');
    execFileSync(process.env.HOOPFORGE_CMAKE || 'cmake', ['-D', `site=${folder}`, '-D', `files=${files}`,
        '-D', `template=${path.resolve(here, '../service_worker.js')}`, '-P', path.resolve(here, '../service_worker.cmake')]);
}

// A copy of the site served, its class workers' script led by `before`;
// stop() ends the server and removes the copy.
export async function serveSiteWithWorkers(before) {
    const root = copySite();
    writeFileSync(path.join(root, 'class_worker.js'), before + readFileSync(path.join(root, 'class_worker.js'), 'utf8'));
    const served = await serveSite({ root });
    return { ...served, stop() { served.stop(); rmSync(root, { recursive: true, force: true }); } };
}

// Class workers' scripts that end (a worker that stops), at a chunk: one
// worker once, at its chunk 3, and every worker at its first.
export const stoppingWorkers = {
    'one worker stops at its chunk 3, once': `let stopOne = true;
const told = new BroadcastChannel('hoopforge test stop');
told.onmessage = () => { stopOne = false; };
addEventListener('message', (event) => {
    if (event.data.chunk === 3 && stopOne) { told.postMessage('stopped'); event.stopImmediatePropagation(); self.close(); }
});
`,
    'every worker stops at its first chunk': `addEventListener('message', (event) => {
    if (event.data.chunk !== undefined) { event.stopImmediatePropagation(); self.close(); }
});
`,
};

// A careful host's policy, which the page must run under: no code made at
// run time and no inline styles.
export const carefulPolicy = "script-src 'self' 'wasm-unsafe-eval'; style-src 'self'";

// The names in the folder of class files in the origin's private file system.
export const classFiles = (page) => page.evaluate(async () => {
    const names = [];
    try {
        const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle('classes');
        for await (const name of folder.keys())
            names.push(name);
    } catch {
        // no folder: no files
    }
    return names;
});

export const browserNames = { chromium: 'Chromium', firefox: 'Firefox ESR' };

export function launchBrowser(name = 'chromium') {
    if (name === 'firefox') {
        return puppeteer.launch({
            browser: 'firefox',
            executablePath: process.env.HOOPFORGE_FIREFOX || '/usr/bin/firefox-esr',
            headless: true,
        });
    }
    const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--no-default-browser-check'];
    // As root (CI) Chromium will not start inside its own sandbox.
    if (process.getuid?.() === 0)
        args.push('--no-sandbox');
    return puppeteer.launch({
        executablePath: process.env.HOOPFORGE_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args,
    });
}

// The site served and Chromium launched before a test file's tests, and both
// ended after them: `browser` and `site` are set once the tests begin.
export function servedInChromium() {
    const shared = { browser: null, site: null };
    before(async () => {
        shared.site = await serveSite();
        shared.browser = await launchBrowser();
    });
    after(async () => {
        await shared.browser?.close();
        shared.site?.stop();
    });
    return shared;
}

// A page of the site in a browser context of its own (its own storage,
// service workers and Web Locks), with its console errors, failed requests,
// requests to other hosts and its downloads, in a folder of its own, watched. Options:
// the viewport (width, height, isMobile, deviceScaleFactor), scheme
// ('dark'), fileSystem (false: a browser without the origin's private file
// system), downloadService (false: a browser without service workers for
// the page, whose classes go whole through the file writer), serviceWorker
// (true: the page's requests go through the site's
// service workers, as a visitor's do, and a class downloads through its
// own; else they go to the server, so that a test can answer them), beside
// (a page opened before: this one opens as another tab in its context,
// sharing its storage, locks and downloads), uniqueNames (each download
// saved under a name of the browser's own, so two of one name both stay),
// downloadFolder (Chromium's downloads go there: one it cannot write, say),
// and wait (false: do not wait for the page to be ready).
export async function openPage(browser, origin, hash = '', {
    width = 1000, height = 900, isMobile = false, deviceScaleFactor = 1, scheme = 'light',
    fileSystem = true, downloadService = true, serviceWorker = false, beside = null, uniqueNames = false, wait = true,
    downloadFolder = null, setUp = async () => {},
} = {}) {
    const chromium = (await browser.version()).toLowerCase().includes('chrom');
    const downloads = beside?.downloads ?? mkdtempSync(path.join(tmpdir(), 'hoopforge-page-'));
    // Chromium's downloads are set below, where it tells of each one ended.
    const context = beside?.context ?? await browser.createBrowserContext(
        chromium ? {} : { downloadBehavior: { policy: 'allow', downloadPath: downloads } });
    const page = await context.newPage();
    if (chromium && !serviceWorker)
        await page.setBypassServiceWorker(true);
    // A browser without the origin's private file system keeps the class in Blobs.
    if (!fileSystem)
        await page.evaluateOnNewDocument(() => { delete StorageManager.prototype.getDirectory; });
    if (!downloadService)
        await page.evaluateOnNewDocument(() => { delete Navigator.prototype.serviceWorker; });
    const problems = [];
    page.on('console', (message) => message.type() === 'error' && problems.push(`console: ${message.text()}`));
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    // A class's download is a hidden frame's navigation, which Chromium ends
    // as it becomes a download and Firefox as the page removes the frame.
    page.on('requestfailed', (request) => {
        const why = request.failure()?.errorText;
        if (!(request.url().startsWith(`${origin}/classes/`) && /^(net::ERR_ABORTED|Browsing context already closed\.)$/.test(why)))
            problems.push(`failed (${why}): ${request.url()}`);
    });
    page.on('response', (response) => response.status() >= 400 && problems.push(`${response.status()}: ${response.url()}`));
    page.on('request', (request) => !request.url().startsWith(origin) && !request.url().startsWith('blob:')
        && !request.url().startsWith('data:') && problems.push(`elsewhere: ${request.url()}`));
    // Counts the workers that are alive and the chunks asked of them, so a
    // test can see Cancel end them and a refusal ask for nothing.
    await page.evaluateOnNewDocument(() => {
        const Original = Worker;
        window.liveWorkers = 0;
        window.chunksAsked = 0;
        window.Worker = class extends Original {
            constructor(...args) {
                super(...args);
                ++window.liveWorkers;
            }
            postMessage(message, ...rest) {
                if (message.chunk !== undefined)
                    ++window.chunksAsked;
                super.postMessage(message, ...rest);
            }
            terminate() {
                --window.liveWorkers;
                super.terminate();
            }
        };
    });
    const finished = beside?.finished ?? [];
    const failed = beside?.failed ?? []; // downloads the browser cancelled
    if (chromium && !beside) {
        const session = await page.createCDPSession();
        await session.send('Browser.setDownloadBehavior', { behavior: uniqueNames ? 'allowAndName' : 'allow',
            downloadPath: downloadFolder ?? downloads, eventsEnabled: true, browserContextId: context.id });
        session.on('Browser.downloadProgress', (event) => event.state !== 'inProgress'
            && (event.state === 'completed' ? finished : failed).push(event));
    }
    await page.setViewport({ width, height, isMobile, deviceScaleFactor, hasTouch: isMobile });
    if (chromium)
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await setUp(page);
    await page.goto(`${origin}/index.html${hash}`);
    if (wait)
        await page.waitForSelector('html[data-ready]');
    // A download under way: Chromium's .crdownload, Firefox's .part.
    const partial = (name) => name.endsWith('.crdownload') || name.endsWith('.part');
    const files = () => readdirSync(downloads).filter((name) => !partial(name));
    return {
        page,
        problems,
        context,
        downloads,
        finished,
        failed,
        files,
        // The one file downloaded, once the browser has it whole.
        async download(timeout = 120_000) {
            const deadline = Date.now() + timeout;
            const done = chromium ? () => finished.length > 0
                : () => files().length > 0 && !readdirSync(downloads).some(partial);
            while (!done() && Date.now() < deadline)
                await new Promise((resolve) => setTimeout(resolve, 50));
            const status = await page.$eval('#class-status', (s) => s.textContent).catch(() => '');
            assert.equal(chromium ? finished.length : files().length, 1,
                `one download (the page says: ${status}; in the folder: ${readdirSync(downloads).join(', ')})`);
            const [name] = files();
            return { name, bytes: readFileSync(path.join(downloads, name)) };
        },
        // A tab opened beside another closes alone; the first closes its context.
        async close() {
            if (beside) {
                await page.close();
                return;
            }
            await context.close();
            rmSync(downloads, { recursive: true, force: true });
        },
    };
}
