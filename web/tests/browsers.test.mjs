// Hoopforge: the page's tests in each browser they drive, Chromium and Firefox ESR
// A press fills both views, a share link's class is the tool's bytes, and
// the site's offline copies across builds and sites of one origin. Each case
// is named by its browser.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';

import { appendFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import {
    browserNames, classFiles, copySite, launchBrowser, openPage, rebuildServiceWorker, serveSite, serveSiteWithWorkers,
    stoppingWorkers,
} from './browser.mjs';
import { cli, toolWithPageLogos } from './library.mjs';

const tool = (args) => toolWithPageLogos(execFileSync(cli, [...args, '--jobs', '1'], { maxBuffer: 1 << 28 }));

// A new build in a copy of the site: its stylesheet says so, and its class
// workers fail at once, as they would over an older build's WebAssembly.
function newBuild(folder) {
    appendFileSync(path.join(folder, 'hoopforge.css'), '\n/* a new build */\n');
    const worker = path.join(folder, 'class_worker.js');
    writeFileSync(worker, "throw new Error('a class worker of the new build');\n" + readFileSync(worker, 'utf8'));
    rebuildServiceWorker(folder);
}
const stylesheetOf = (page) => page.evaluate(() => fetch('hoopforge.css').then((r) => r.text()));
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30_000 });
const offered = (page) => page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 30_000 });

let site;
before(async () => { site = await serveSite(); });
after(() => site?.stop());

for (const [name, shown] of Object.entries(browserNames)) {
    describe(shown, () => {
        let browser;
        before(async () => { browser = await launchBrowser(name); });
        after(async () => { await browser?.close(); });

        test(`${shown}: Randomize fills the card and the classic view's 30 boxes, with no error`, async () => {
            const opened = await openPage(browser, site.origin);
            const { page } = opened;
            assert.equal(await page.evaluate(() => document.activeElement.id), 'Command2');
            await page.keyboard.press('Enter');
            await page.waitForFunction(() => document.getElementById('card-logo').complete
                && document.getElementById('card-logo').naturalWidth > 0);
            const state = await page.evaluate(() => ({
                empty: [...document.querySelectorAll('#newgame .box')].filter((b) => b.value === '').map((b) => b.id),
                boxes: document.querySelectorAll('#newgame .box').length,
                name: document.getElementById('card-name').textContent,
                said: document.getElementById('announcement').textContent,
                nametxt: document.getElementById('nametxt').value,
                college: document.getElementById('collegetxt').value,
            }));
            assert.equal(state.boxes, 30);
            assert.deepEqual(state.empty, []);
            assert.equal(state.name, state.nametxt);
            assert.equal(state.said, `${state.nametxt}, ${state.college}`);
            assert.deepEqual(opened.problems, []);
            await opened.close();
        });

        for (const hash of ['#seed=2027&start=0&count=70&season=2027&format=bbgm', '#seed=99&start=12345&count=3000&format=csv']) {
            test(`${shown}: ${hash} makes the tool's bytes`, async () => {
                // The class downloads through the site's service worker for classes/.
                const opened = await openPage(browser, site.origin, hash, { serviceWorker: true });
                await opened.page.click('#make');
                const file = await opened.download();
                const values = Object.fromEntries(new URLSearchParams(hash.slice(1)));
                const season = values.season ?? String(new Date().getFullYear());
                const expected = tool(['--seed', values.seed, '--start', values.start, '--count', values.count,
                    '--season', season, '--format', values.format]);
                const extension = { csv: 'csv', bbgm: 'json' }[values.format];
                assert.equal(file.name, `hoopforge-${values.seed}-${values.start}-${values.count}.${extension}`);
                assert.ok(file.bytes.toString('utf8') === expected, `${file.bytes.length} bytes against ${expected.length}`);
                assert.deepEqual(await classFiles(opened.page), []);
                assert.deepEqual(opened.problems, []);
                await opened.close();
            });
        }

        test(`${shown}: a worker that stops mid-class leaves its chunks to the others, and Cancel leaves nothing`, async () => {
            const served = await serveSiteWithWorkers(stoppingWorkers['one worker stops at its chunk 3, once']);
            try {
                const opened = await openPage(browser, served.origin, '#seed=6&count=100000&season=2027&format=csv',
                    { serviceWorker: true });
                await opened.page.click('#make');
                const file = await opened.download();
                assert.ok(file.bytes.toString('utf8') === tool(['--seed', '6', '--count', '100000', '--season', '2027']));
                await opened.page.$eval('#count', (input) => { input.value = '10000000'; });
                await opened.page.click('#make');
                await opened.page.waitForFunction(() => document.getElementById('progress').value > 0);
                await opened.page.click('#cancel');
                await opened.page.waitForFunction(() => document.getElementById('class-status').textContent.startsWith('Cancelled'));
                assert.deepEqual(await classFiles(opened.page), []);
                await opened.close();
            } finally {
                served.stop();
            }
        });

        // The old tab of a first visit (loaded from the server, then claimed
        // by the site's worker), or of a visit after it (loaded through the worker).
        for (const visit of ['a first visit', 'a later visit']) {
            test(`${shown}: after another tab takes a new build, an old tab of ${visit} runs its own build, workers and all, until it reloads`, { timeout: 180_000 }, async () => {
                const copy = copySite();
                const own = await serveSite({ root: copy });
                const hash = '#seed=7&count=3000&format=csv';
                const old = await openPage(browser, own.origin, hash, { serviceWorker: true });
                await controlled(old.page);
                if (visit === 'a later visit') {
                    await old.page.reload();
                    await old.page.waitForSelector('html[data-ready]');
                }
                newBuild(copy);
                const fresh = await openPage(browser, own.origin, '', { serviceWorker: true, beside: old });
                await offered(fresh.page);
                await Promise.all([fresh.page.waitForNavigation(), fresh.page.click('#reload')]);
                await fresh.page.waitForSelector('html[data-ready]');
                assert.match(await stylesheetOf(fresh.page), /a new build/);

                await old.page.bringToFront(); // a tab in the background draws nothing to click
                assert.doesNotMatch(await stylesheetOf(old.page), /a new build/);
                await offered(old.page);
                await old.page.click('#make');
                const file = await old.download();
                assert.ok(file.bytes.toString('utf8') === tool(['--seed', '7', '--count', '3000']), 'the old build made the class');
                await Promise.all([old.page.waitForNavigation(), old.page.click('#reload')]);
                await old.page.waitForSelector('html[data-ready]');
                assert.match(await stylesheetOf(old.page), /a new build/);
                await fresh.close();
                await old.close();
                own.stop();
                rmSync(copy, { recursive: true, force: true });
            });
        }

        test(`${shown}: two sites of one origin each keep their own offline copy`, { timeout: 180_000 }, async () => {
            const root = mkdtempSync(path.join(tmpdir(), 'hoopforge-sites-'));
            copySite(path.join(root, 'stable'));
            newBuild(copySite(path.join(root, 'beta')));
            const own = await serveSite({ root });
            const stable = await openPage(browser, `${own.origin}/stable`, '', { serviceWorker: true });
            await controlled(stable.page);
            const beta = await openPage(browser, `${own.origin}/beta`, '', { serviceWorker: true, beside: stable });
            await controlled(beta.page);
            // Loaded again (each site's worker cleans up as a page loads) and then with no server at all.
            for (const { page } of [stable, beta, stable]) {
                await page.bringToFront();
                await page.reload();
                await page.waitForSelector('html[data-ready]');
            }
            own.stop();
            for (const { page } of [stable, beta]) {
                await page.bringToFront();
                await page.reload();
                await page.waitForSelector('html[data-ready]', { timeout: 10_000 });
            }
            assert.doesNotMatch(await stylesheetOf(stable.page), /a new build/);
            assert.match(await stylesheetOf(beta.page), /a new build/);
            await beta.close();
            await stable.close();
            rmSync(root, { recursive: true, force: true });
        });
    });
}
