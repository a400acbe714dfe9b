// Hoopforge: the page's tests
// The page's draft classes in headless Chromium: the form against the
// tool's bytes, its refusals, share links, Cancel and a failing worker; a
// class's files across reloads and tabs, and a careful host's policy.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { carefulPolicy, classFiles, openPage as openSitePage, serveSite, serveSiteWithWorkers, servedInChromium,
    stoppingWorkers } from './browser.mjs';
import { cli, site as builtSite, toolWithPageLogos } from './library.mjs';

const shared = servedInChromium();

// Each page with the site's service workers on, as a visitor's: a class
// downloads through the one for classes/.
const openPage = (hash, { origin = shared.site.origin, ...options } = {}) =>
    openSitePage(shared.browser, origin, hash, { serviceWorker: true, ...options });

const tool = (args) => toolWithPageLogos(execFileSync(cli, [...args, '--jobs', '1'], { maxBuffer: 1 << 28 }));

describe('draft classes', () => {
    const made = [
        { hash: '#seed=2027&start=0&count=70&season=2027&format=bbgm', name: 'hoopforge-2027-0-70.json' },
        { hash: '#seed=12345&start=5000000&count=100000&season=2027&format=csv', name: 'hoopforge-12345-5000000-100000.csv' },
        { hash: '#seed=18446744073709551615&start=288230376151700000&count=11744&season=1900&format=jsonl',
            name: 'hoopforge-18446744073709551615-288230376151700000-11744.jsonl' },
        { hash: '#seed=0&start=3&count=0&season=2200&format=json', name: 'hoopforge-0-3-0.json' },
        { hash: '#seed=31&start=0&count=20000&season=2028&format=bbgm', name: 'hoopforge-31-0-20000.json', fileSystem: false },
    ];
    for (const { hash, name, fileSystem = true } of made) {
        test(`${hash} makes the tool's bytes${fileSystem ? '' : ', held in Blobs'}`, async () => {
            const view = await openPage(hash, { fileSystem });
            await view.page.click('#make');
            const file = await view.download();
            const values = Object.fromEntries(new URLSearchParams(hash.slice(1)));
            const expected = tool(['--seed', values.seed, '--start', values.start, '--count', values.count,
                '--season', values.season, '--format', values.format]);
            assert.equal(file.name, name);
            assert.ok(file.bytes.toString('utf8') === expected, `${file.bytes.length} bytes against ${expected.length}`);
            assert.equal(await view.page.$eval('#progress', (p) => p.value), Number(values.count));
            assert.deepEqual(await classFiles(view.page), [], 'the download has the file: it is no longer kept');
            assert.deepEqual(view.problems, []);
            await view.close();
        });
    }

    test('without a seed the page picks one, shows it and puts it in the link', async () => {
        const view = await openPage('#count=3&format=csv&season=2030');
        await view.page.click('#make');
        const file = await view.download();
        const seed = await view.page.$eval('#seed', (input) => input.value);
        assert.match(seed, /^\d+$/);
        assert.equal(file.name, `hoopforge-${seed}-0-3.csv`);
        assert.equal(file.bytes.toString('utf8'), tool(['--seed', seed, '--count', '3', '--season', '2030']));
        assert.equal(new URL(view.page.url()).hash, `#seed=${seed}&start=0&count=3&season=2030&format=csv`);
        assert.match(await view.page.$eval('#class-status', (s) => s.textContent), new RegExp(seed));
        await view.close();
    });

    test('a share link fills the form and makes nothing; Copy link gives the form back', async () => {
        const view = await openPage('#seed=99&start=7&count=12&season=2031&format=jsonl');
        const form = () => view.page.evaluate(() => ['count', 'seed', 'start', 'season', 'format'].map((id) => document.getElementById(id).value));
        assert.deepEqual(await form(), ['12', '99', '7', '2031', 'jsonl']);
        assert.equal(await view.page.$eval('#making', (m) => m.hidden), true);
        await view.page.browserContext().overridePermissions(shared.site.origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        await view.page.$eval('#count', (input) => { input.value = ''; });
        await view.page.type('#count', '40');
        await view.page.select('#format', 'bbgm');
        await view.page.click('#copylink');
        const copied = await view.page.evaluate(() => navigator.clipboard.readText());
        assert.equal(copied, `${shared.site.origin}/index.html#seed=99&start=7&count=40&season=2031&format=bbgm`);
        const opened = await openPage(new URL(copied).hash);
        assert.deepEqual(await opened.page.evaluate(() => ['count', 'seed', 'start', 'season', 'format'].map((id) => document.getElementById(id).value)),
            ['40', '99', '7', '2031', 'bbgm']);
        assert.deepEqual(view.files(), []);
        await opened.close();
        await view.close();
    });

    test('bad input is refused beside its field before anything is made', async () => {
        const refused = [
            ['#count=ten', 'count', /^Count must be a whole number from 0 to 2147483647, not 'ten'$/],
            ['#count=10000001', 'count', /at most 10000000 prospects/],
            ['#seed=1&start=288230376151711743&count=2', 'start', /^Start plus Count must be at most 288230376151711744 \(2\^58\)$/],
            ['#season=', 'season', /^Season needs a year from 1900 to 2200$/],
        ];
        for (const [hash, field, message] of refused) {
            const view = await openPage(hash);
            await view.page.click('#make');
            const state = await view.page.evaluate((name) => ({
                invalid: [...document.querySelectorAll('[aria-invalid="true"]')].map((e) => e.id),
                message: document.getElementById(`${name}-message`).textContent,
                describes: document.getElementById(name).getAttribute('aria-describedby'),
                making: !document.getElementById('making').hidden,
                chunks: window.chunksAsked,
            }), field);
            assert.deepEqual(state.invalid, [field], hash);
            assert.match(state.message, message, hash);
            assert.ok(state.describes.split(' ').includes(`${field}-message`), state.describes);
            assert.equal(state.making, false, hash);
            assert.equal(state.chunks, 0, hash);
            await new Promise((resolve) => setTimeout(resolve, 200));
            assert.deepEqual(view.files(), [], hash);
            await view.close();
        }
    });

    test('a refused field is accepted again once it is put right', async () => {
        const view = await openPage('#seed=5&count=x&format=csv');
        await view.page.click('#make');
        assert.equal(await view.page.$eval('#count', (c) => c.getAttribute('aria-invalid')), 'true');
        await view.page.$eval('#count', (input) => { input.value = ''; });
        await view.page.type('#count', '2');
        await view.page.click('#make');
        const file = await view.download();
        assert.equal(file.name, 'hoopforge-5-0-2.csv');
        assert.equal(await view.page.$eval('#count', (c) => c.getAttribute('aria-invalid')), null);
        assert.equal(await view.page.$eval('#count-message', (m) => m.textContent), '');
        await view.close();
    });

    test('Cancel stops the workers, downloads nothing, and the form makes the next class', async () => {
        const view = await openPage('#seed=1&count=10000000&format=csv');
        await view.page.click('#make');
        await view.page.waitForFunction(() => document.getElementById('progress').value > 0);
        const working = await view.page.evaluate(() => window.liveWorkers);
        assert.ok(working > 0);
        // Using the form meanwhile starts no second pool of workers.
        await view.page.focus('#count');
        await view.page.focus('#seed');
        assert.equal(await view.page.evaluate(() => window.liveWorkers), working);
        await view.page.click('#cancel');
        // The class's file writer ends once it has removed the file.
        await view.page.waitForFunction(() => window.liveWorkers === 0);
        assert.deepEqual(await classFiles(view.page), []);
        const state = await view.page.evaluate(() => ({
            making: !document.getElementById('making').hidden,
            status: document.getElementById('class-status').textContent,
            rows: document.getElementById('progress').value,
        }));
        assert.equal(state.making, false);
        assert.match(state.status, /Cancelled/);
        assert.ok(state.rows < 10000000);
        await new Promise((resolve) => setTimeout(resolve, 500));
        assert.deepEqual(view.files(), []);
        await view.page.$eval('#count', (input) => { input.value = '5'; });
        await view.page.click('#make');
        assert.equal((await view.download()).name, 'hoopforge-1-0-5.csv');
        await view.close();
    });

    test('a worker that fails shows a message and leaves the page usable', async () => {
        // The worker's script from the server, which the test answers, not from the site's cache.
        const view = await openPage('#seed=3&count=50000&format=json', { serviceWorker: false });
        await view.page.setCacheEnabled(false);
        await view.page.setRequestInterception(true);
        const failing = (request) => request.url().endsWith('/class_worker.js')
            ? request.respond({ contentType: 'text/javascript', body: 'self.onmessage = () => { new ArrayBuffer(2 ** 52); };' })
            : request.continue();
        view.page.on('request', failing);
        await view.page.click('#make');
        await view.page.waitForFunction(() => document.getElementById('making').hidden
            && document.getElementById('class-status').textContent.includes('could not be made'));
        await view.page.waitForFunction(() => window.liveWorkers === 0);
        assert.equal(await view.page.$eval('#make', (b) => b.disabled), false);
        view.page.off('request', failing);
        await view.page.setRequestInterception(false);
        await view.page.setBypassServiceWorker(false); // the download's
        await view.page.$eval('#count', (input) => { input.value = '4'; });
        await view.page.click('#make');
        await view.page.waitForFunction(() => document.getElementById('making').hidden);
        assert.match(await view.page.$eval('#class-status', (s) => s.textContent), /^Made /);
        const file = await view.download();
        assert.equal(file.bytes.toString('utf8'), tool(['--seed', '3', '--count', '4', '--format', 'json',
            '--season', String(new Date().getFullYear())]));
        await view.close();
    });
});

describe("a class's files, and a careful host", () => {
    const rowsMade = (view) => view.page.waitForFunction(() => document.getElementById('progress').value > 0);
    const statusOf = (view) => view.page.$eval('#class-status', (s) => s.textContent);

    test(`under Content-Security-Policy: ${carefulPolicy} the page starts and makes the tool's bytes`, async () => {
        const strict = await serveSite({ headers: { 'Content-Security-Policy': carefulPolicy } });
        try {
            const view = await openPage('#seed=7&count=3000&season=2027&format=jsonl', { origin: strict.origin });
            await view.page.click('#Command2');
            assert.notEqual(await view.page.$eval('#nametxt', (box) => box.value), '');
            await view.page.click('#make');
            const file = await view.download();
            assert.equal(file.bytes.toString('utf8'), tool(['--seed', '7', '--count', '3000', '--season', '2027', '--format', 'jsonl']));
            assert.deepEqual(view.problems, [], 'a refused script is a console error');
            await view.close();
        } finally {
            strict.stop();
        }
    });

    // Where the browser lets several handles write one file, the workers write
    // their chunks themselves; a browser that refuses (Firefox ESR 153) or a
    // worker refused its handle leaves the chunks to the writer. Refused here
    // by a site whose scripts ask for a handle of the one-writer kind.
    const refusing = [
        { who: 'nobody', scripts: [], workersWrite: true },
        { who: 'the browser', scripts: ['file_writer.js', 'class_worker.js'], workersWrite: false },
        { who: 'the workers', scripts: ['class_worker.js'], workersWrite: false },
    ];
    for (const { who, scripts, workersWrite } of refusing) {
        test(`several handles on one file refused by ${who}: the page makes the tool's bytes and leaves no file`, async () => {
            const root = mkdtempSync(path.join(tmpdir(), 'hoopforge-site-'));
            cpSync(builtSite, root, { recursive: true });
            for (const script of scripts) {
                const text = readFileSync(path.join(root, script), 'utf8');
                writeFileSync(path.join(root, script), 'const openHandle = FileSystemFileHandle.prototype.createSyncAccessHandle;\n'
                    + 'FileSystemFileHandle.prototype.createSyncAccessHandle = function () { return openHandle.call(this); };\n' + text);
            }
            const refused = await serveSite({ root });
            try {
                // Large enough that the workers still make rows once the file is open.
                const view = await openPage('#seed=9&count=1000000&season=2027&format=csv',
                    { origin: refused.origin, downloadService: false });
                await view.page.click('#make');
                const file = await view.download();
                assert.ok(file.bytes.toString('utf8') === tool(['--seed', '9', '--count', '1000000', '--season', '2027']));
                assert.equal(await view.page.evaluate(() => performance.getEntriesByName('hoopforge class writer last written by a worker').length > 0),
                    workersWrite);
                // Nothing tells when a download of the whole file has it: it stays until the next class.
                assert.equal((await classFiles(view.page)).length, 1);
                assert.deepEqual(view.problems, []);
                await view.close();
            } finally {
                refused.stop();
                rmSync(root, { recursive: true, force: true });
            }
        });
    }

    // The class files once they are as `holds` wants them: a tab's workers
    // make rows while its file opens.
    const filesOnce = async (page, holds) => {
        const deadline = Date.now() + 10_000;
        for (let names = await classFiles(page); ; names = await classFiles(page)) {
            if (holds(names))
                return names;
            assert.ok(Date.now() < deadline, `the class files: ${names.join(', ')}`);
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    };

    test('a reload mid-class leaves no file behind, and keeps the file another tab writes', async () => {
        const keeps = await openPage('#seed=4&count=10000000&format=csv', { downloadService: false });
        await keeps.page.click('#make');
        await rowsMade(keeps);
        const [kept] = await filesOnce(keeps.page, (names) => names.length === 1);
        // Another tab of the same browser: the same private file system and locks.
        const reloads = await openPage('#seed=5&count=10000000&format=csv', { beside: keeps, downloadService: false });
        await reloads.page.click('#make');
        await rowsMade(reloads);
        await filesOnce(reloads.page, (names) => names.length === 2);
        await reloads.page.reload();
        await reloads.page.waitForSelector('html[data-ready]');
        await filesOnce(reloads.page, (names) => names.length === 1 && names[0] === kept);
        await keeps.page.bringToFront(); // a tab behind others paints no frame, which a click waits for
        await keeps.page.click('#cancel');
        await reloads.close();
        await keeps.close();
    });

    // Chromium holds some hundreds of MiB of Blobs; larger classes are the tool's.
    test('without the private file system a class larger than the page can hold is refused before a row is made', async () => {
        for (const [hash, file] of [['#seed=1&count=10000000&season=2027&format=csv', 'hoopforge-1-0-10000000.csv'],
            ['#seed=2&start=5&count=1000000&season=2030&format=json', 'hoopforge-2-5-1000000.json']]) {
            const view = await openPage(hash, { fileSystem: false, downloadService: false });
            await view.page.click('#make');
            await view.page.waitForFunction(() => document.getElementById('making').hidden
                && document.getElementById('class-status').textContent !== '');
            const status = await statusOf(view);
            const values = Object.fromEntries(new URLSearchParams(hash.slice(1)));
            assert.match(status, /^The class could not be made \(this class would take about \d+ MB/, hash);
            // The tool's command names a season only where the format uses one.
            assert.ok(status.includes(`hoopforge-cli --seed ${values.seed} --start ${values.start || 0} --count ${values.count} `
                + `--format ${values.format} --output ${file}`), status);
            assert.match(status, /shards/);
            assert.equal(await view.page.evaluate(() => window.chunksAsked), 0, hash);
            await new Promise((resolve) => setTimeout(resolve, 200));
            assert.deepEqual(view.files(), [], hash);
            await view.close();
        }
    });

    for (const when of ['at once', 'the second as the first has made its rows']) {
        test(`two tabs that make the same class ${when} both download the whole of it`, async () => {
            const hash = '#seed=8&count=300000&season=2027&format=csv';
            // Two tabs of one browser, each download in a file of its own
            // name: the browser's rule for two files of one name is not the
            // page's to test.
            const first = await openPage(hash, { uniqueNames: true });
            const tabs = [first, await openPage(hash, { beside: first })];
            // A tab behind others paints no frame, which a click waits for.
            await tabs[0].page.bringToFront();
            await tabs[0].page.click('#make');
            if (when !== 'at once')
                await tabs[0].page.waitForFunction(() => document.getElementById('progress').value === 300000, { polling: 50 });
            await tabs[1].page.bringToFront();
            await tabs[1].page.click('#make');
            for (const tab of tabs) {
                await tab.page.waitForFunction(() => document.getElementById('making').hidden, { polling: 100, timeout: 60_000 });
                assert.match(await statusOf(tab), /^Made hoopforge-8-0-300000\.csv/);
            }
            const expected = tool(['--seed', '8', '--count', '300000', '--season', '2027']);
            const deadline = Date.now() + 30_000; // the browser may still be naming the last file
            while (first.files().length < 2 && Date.now() < deadline)
                await new Promise((resolve) => setTimeout(resolve, 50));
            const files = first.files();
            assert.equal(files.length, 2, files.join(', '));
            for (const name of files)
                assert.ok(readFileSync(path.join(first.downloads, name), 'utf8') === expected, name);
            assert.deepEqual(await classFiles(first.page), []);
            for (const tab of tabs.reverse())
                await tab.close();
        });
    }
});

describe('downloads and storage the browser refuses, and workers that stop', () => {
    const statusOf = (view) => view.page.$eval('#class-status', (s) => s.textContent);
    const formReady = (view) => view.page.waitForFunction(() => document.getElementById('making').hidden
        && !document.getElementById('make').disabled && document.getElementById('class-status').textContent !== ''
        && !document.getElementById('class-status').textContent.startsWith('Making'), { timeout: 60_000 });

    // A download folder on a file system of 1 MiB, where the system lets this user mount one.
    const tinyDisk = () => {
        const folder = mkdtempSync(path.join(tmpdir(), 'hoopforge-full-'));
        try {
            execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=1m', 'tmpfs', folder], { stdio: 'ignore' });
        } catch {
            rmSync(folder, { recursive: true, force: true });
            return null;
        }
        return { folder, remove: () => { execFileSync('umount', [folder]); rmSync(folder, { recursive: true, force: true }); } };
    };
    const refusals = [
        { where: 'a folder it cannot write', rows: 3 },
        { where: 'a folder it cannot write', rows: 100000 },
        { where: 'a full disk', rows: 100000 },
        { where: 'a full disk', rows: 5300 }, // 1.07 MB: the disk fills in the class's last bytes
    ];
    for (const { where, rows } of refusals) {
        test(`a download of ${rows} rows refused by ${where} is said so, and the form is ready again`, async (t) => {
            const disk = where === 'a full disk' ? tinyDisk() : { folder: '/dev/null/downloads', remove() {} };
            if (!disk) {
                t.skip('no file system can be mounted here');
                return;
            }
            try {
                const view = await openPage(`#seed=3&count=${rows}&season=2027&format=csv`, { downloadFolder: disk.folder });
                await view.page.click('#make');
                await formReady(view);
                assert.equal(await statusOf(view), 'The download was cancelled: nothing was saved. The form is ready again.');
                assert.equal(view.finished.length, 0);
                assert.ok(view.failed.length > 0, 'the browser cancelled the download');
                assert.deepEqual(await classFiles(view.page), []);
                await view.close();
            } finally {
                disk.remove();
            }
        });
    }

    // The private file system's path, where the browser has no service worker
    // for the page, under a quota of 8 MiB, which Chromium 156 holds writes
    // to but does not tell in its estimate: the estimate is the test's.
    const quota = 8 * 2 ** 20;
    const estimating = (estimate) => (page) => page.evaluateOnNewDocument((told) => {
        StorageManager.prototype.estimate = async () => told;
    }, estimate);
    const withQuota = async (page) => {
        const session = await page.createCDPSession();
        await session.send('Storage.overrideQuotaForOrigin', { origin: shared.site.origin, quotaSize: quota });
    };
    test('a class larger than the free storage is refused before any work, with the tool\'s command', async () => {
        const view = await openPage('#seed=1&count=100000&season=2027&format=csv', { downloadService: false,
            setUp: estimating({ quota, usage: 2 ** 20 }) });
        await view.page.click('#make');
        await formReady(view);
        const status = await statusOf(view);
        assert.match(status, /^The class could not be made \(this class would take about 21 MB, and this browser has 8 MB of storage free for the page\. /);
        assert.ok(status.includes('Make it with hoopforge-cli: hoopforge-cli --seed 1 --start 0 --count 100000 '
            + '--format csv --output hoopforge-1-0-100000.csv'), status);
        assert.equal(await view.page.evaluate(() => window.chunksAsked), 0);
        await view.close();
    });

    test('a class that fills the storage as it is written says so and leaves nothing of it', async () => {
        // The storage says there is room, as it may where others use it meanwhile.
        const view = await openPage('#seed=1&count=100000&season=2027&format=csv', { downloadService: false,
            setUp: async (page) => {
                await withQuota(page);
                await estimating({ quota: 2 ** 40, usage: 0 })(page);
            } });
        await view.page.click('#make');
        await formReady(view);
        assert.match(await statusOf(view), /^The class could not be made \(the file could not be written: the browser's storage for the page is full/);
        await view.page.waitForFunction(() => window.liveWorkers === 0);
        assert.deepEqual(await classFiles(view.page), []);
        await view.close();
    });

    for (const [stops, script] of Object.entries(stoppingWorkers)) {
        test(`${stops}: the class is made by the others, or fails in words, and the form is ready again`, async () => {
            const served = await serveSiteWithWorkers(script);
            try {
                const view = await openPage('#seed=6&count=100000&season=2027&format=csv', { origin: served.origin });
                await view.page.click('#make');
                await formReady(view);
                if (stops.startsWith('every')) {
                    assert.equal(await statusOf(view), 'The class could not be made (its workers stopped making rows). '
                        + 'Nothing was downloaded; the form is ready again.');
                    assert.equal(view.finished.length, 0);
                } else {
                    assert.match(await statusOf(view), /^Made /);
                    const file = await view.download();
                    assert.ok(file.bytes.toString('utf8') === tool(['--seed', '6', '--count', '100000', '--season', '2027']));
                }
                await view.close();
            } finally {
                served.stop();
            }
        });
    }

    test('Make class double-clicked, Enter pressed twice while making, or held down, makes one class each', async () => {
        // A class so small that it may be made before the second click comes.
        const view = await openPage('#seed=2&count=3&season=2027&format=csv');
        await view.page.click('#make', { count: 2, delay: 150 });
        await formReady(view);
        await view.page.$eval('#count', (input) => { input.value = '100000'; });
        await view.page.focus('#count');
        await view.page.keyboard.press('Enter');
        await view.page.keyboard.press('Enter');
        await formReady(view);
        await view.page.$eval('#count', (input) => { input.value = '3'; });
        await view.page.keyboard.down('Enter');
        for (let repeat = 0; repeat < 3; ++repeat) {
            await new Promise((resolve) => setTimeout(resolve, 150));
            await view.page.keyboard.down('Enter'); // a held key's repeats
        }
        await view.page.keyboard.up('Enter');
        await formReady(view);
        await new Promise((resolve) => setTimeout(resolve, 1000));
        assert.equal(view.finished.length, 3, 'one download a press, and no more');
        await view.close();
    });

    test('a reload mid-class ends its download, and leaves nothing in the storage', async () => {
        const view = await openPage('#seed=4&count=10000000&format=csv');
        await view.page.click('#make');
        await view.page.waitForFunction(() => document.getElementById('progress').value > 100000);
        await view.page.reload();
        await view.page.waitForSelector('html[data-ready]');
        const deadline = Date.now() + 20_000;
        while (view.failed.length === 0 && Date.now() < deadline)
            await new Promise((resolve) => setTimeout(resolve, 50));
        assert.equal(view.failed.length, 1);
        assert.equal(view.finished.length, 0);
        assert.deepEqual(await classFiles(view.page), []);
        await view.close();
    });
});
