// The page in each browser the tests drive, Chromium and Firefox ESR: a
// press fills both views, and a share link's class is the tool's bytes. Each
// case is named by its browser.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';

import { browserNames, classFiles, launchBrowser, openPage, serveSite, serveSiteWithWorkers, stoppingWorkers } from './browser.mjs';
import { cli, toolWithPageLogos } from './library.mjs';

const tool = (args) => toolWithPageLogos(execFileSync(cli, [...args, '--jobs', '1'], { maxBuffer: 1 << 28 }));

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
    });
}
