// Hoopforge: the page's tests of the page as people meet it, in headless Chromium
// The card and the classic view at phone, desktop and zoomed widths in both colour schemes; the
// classic view against the window's layout table; presses, the keyboard and
// a screen reader's live region; the form while the library loads, from a
// file, under a strict style policy, with share links and long values; a
// class's preview; offline use and a new version.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { carefulPolicy, classFiles, copySite, openPage as openSitePage, rebuildServiceWorker, serveSite, servedInChromium } from './browser.mjs';
import { cli, importFromSite, site as siteFolder, toolWithPageLogos } from './library.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { controls, twipsPerPixel } = await importFromSite('site_tables.js');

const shared = servedInChromium();

const openPage = (hash = '', options = {}) => openSitePage(shared.browser, shared.site.origin, hash, options);
const tool = (args) => toolWithPageLogos(execFileSync(cli, [...args, '--jobs', '1'], { maxBuffer: 1 << 28 }));
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const formOf = (page) => page.evaluate(() => ['count', 'seed', 'start', 'season', 'format'].map((id) => document.getElementById(id).value));

async function useView(page, name) {
    if ((await page.$eval('#view', (b) => b.getAttribute('aria-pressed'))) !== String(name === 'classic'))
        await page.click('#view');
}

async function axeViolations(page) {
    await page.addScriptTag({ path: path.join(here, 'node_modules/axe-core/axe.min.js') });
    return page.evaluate(async () => (await axe.run(document, { rules: { 'target-size': { enabled: true } } }))
        .violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`));
}

// 683 CSS pixels: a 1366-pixel window at 200 % zoom.
const viewports = [
    { name: '320 px phone', width: 320, height: 640, isMobile: true, deviceScaleFactor: 2 },
    { name: '390 px phone', width: 390, height: 844, isMobile: true, deviceScaleFactor: 3 },
    { name: '1366 px at 200 %', width: 683, height: 384 },
    { name: '1366 px', width: 1366, height: 768 },
];

describe('each view at each width and in each scheme', () => {
    for (const viewport of viewports) {
        for (const view of ['card', 'classic']) {
            for (const scheme of ['light', 'dark']) {
                test(`${view}, ${viewport.name}, ${scheme}: no overlap, no sideways scroll, no axe violation`, async () => {
                    const opened = await openPage('#count=x', { ...viewport, scheme });
                    const { page } = opened;
                    await useView(page, view);
                    await page.click('#Command2');
                    await page.click('#make'); // a refused field and its message shown
                    const result = await page.evaluate((view, ids) => {
                        // A caption's extent is its box and its text, whichever is larger.
                        const extent = (element) => {
                            const rects = [element.getBoundingClientRect()];
                            if (element.classList.contains('caption')) {
                                const range = document.createRange();
                                range.selectNodeContents(element);
                                rects.push(range.getBoundingClientRect());
                            }
                            return {
                                id: element.id || element.textContent.trim().slice(0, 20),
                                left: Math.min(...rects.map((r) => r.left)),
                                top: Math.min(...rects.map((r) => r.top)),
                                right: Math.max(...rects.map((r) => r.right)),
                                bottom: Math.max(...rects.map((r) => r.bottom)),
                            };
                        };
                        const elements = view === 'classic'
                            ? ids.map((id) => document.getElementById(id))
                            : [...document.querySelectorAll('#prospect-tools > *, .card-head > *, #card dl > div, #exact-figure')];
                        const boxes = elements.map(extent);
                        const overlaps = [];
                        for (let i = 0; i < boxes.length; ++i)
                            for (let j = i + 1; j < boxes.length; ++j) {
                                const a = boxes[i];
                                const b = boxes[j];
                                if (Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5
                                    && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5)
                                    overlaps.push(`${a.id} and ${b.id}`);
                            }
                        // Text smaller than 16 CSS pixels, outside the window's own form.
                        const small = [];
                        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
                        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                            const parent = node.parentElement;
                            if (node.textContent.trim() === '' || parent.closest('#newgame, [hidden], .visually-hidden'))
                                continue;
                            if (parseFloat(getComputedStyle(parent).fontSize) < 16)
                                small.push(node.textContent.trim().slice(0, 30));
                        }
                        return { overlaps, small, scrollWidth: document.scrollingElement.scrollWidth };
                    }, view, controls.map((c) => c.name));
                    assert.deepEqual(result.overlaps, []);
                    assert.ok(result.scrollWidth <= viewport.width, `the page is ${result.scrollWidth} pixels wide`);
                    if (viewport.isMobile)
                        assert.deepEqual(result.small, [], 'text under 16 CSS pixels');
                    assert.deepEqual(await axeViolations(page), []);
                    assert.deepEqual(opened.problems, []);
                    await opened.close();
                });
            }
        }
    }
});

describe('the classic view', () => {
    // A careful host's policy: no inline styles, so the layout must come from the stylesheet.
    test(`every control of the window's layout table stands at its place, under ${carefulPolicy}`, async () => {
        const strict = await serveSite({ headers: { 'Content-Security-Policy': carefulPolicy } });
        const opened = await openSitePage(shared.browser, strict.origin, '', {
            width: 1366, height: 900,
            setUp: (page) => page.evaluateOnNewDocument(() => {
                window.refused = [];
                document.addEventListener('securitypolicyviolation', (e) => window.refused.push(e.violatedDirective));
            }),
        });
        const { page } = opened;
        await useView(page, 'classic');
        const placed = await page.evaluate((names) => {
            const block = document.getElementById('newgame').getBoundingClientRect();
            return names.map((name) => {
                const r = document.getElementById(name).getBoundingClientRect();
                return [r.left - block.left, r.top - block.top, r.width, r.height];
            });
        }, controls.map((c) => c.name));
        controls.forEach(({ name, at }, i) => {
            at.forEach((twips, j) => assert.ok(Math.abs(placed[i][j] - twips / twipsPerPixel) < 0.5,
                `${name}: ${placed[i]} against ${at.map((t) => t / twipsPerPixel)}`));
        });
        assert.deepEqual(await page.evaluate(() => window.refused), []);
        assert.equal(await page.$$eval('[style]', (styled) => styled.length), 0);
        await opened.close();
        strict.stop();
    });

    test('in a wider face, a caption grows over free space up to its room, and only then does its face get smaller', async () => {
        const opened = await openPage('', { width: 1366, height: 900 });
        const { page } = opened;
        await page.addStyleTag({ content: '#newgame { font-family: "DejaVu Sans"; font-size: 10pt; }' });
        await useView(page, 'classic');
        const captions = await page.evaluate(() => [...document.querySelectorAll('#newgame .caption')].map((c) => ({
            name: c.id, left: c.offsetLeft, top: c.offsetTop, width: c.clientWidth, fits: c.scrollWidth <= c.clientWidth,
            points: Math.round(parseFloat(getComputedStyle(c).fontSize) * 75) / 100,
        })));
        let grown = 0;
        let smaller = 0;
        for (const caption of captions) {
            const { at, room } = controls.find((c) => c.name === caption.name);
            const [left, top, width] = at.map((twips) => twips / twipsPerPixel);
            assert.deepEqual([caption.left, caption.top], [Math.round(left), Math.round(top)], caption.name);
            assert.ok(caption.width >= Math.floor(width) && caption.width <= room / twipsPerPixel, `${caption.name}: ${caption.width} wide`);
            assert.ok(caption.fits || caption.points === 6, `${caption.name}: its text does not fit at ${caption.points} pt`);
            grown += caption.width > Math.ceil(width);
            smaller += caption.points < 10;
            if (caption.points < 10)
                assert.ok(caption.width >= Math.floor(room / twipsPerPixel), `${caption.name} got smaller before it had its room`);
        }
        assert.ok(grown > 0 && smaller > 0, `${grown} grown, ${smaller} smaller`);
        await opened.close();
    });

    test('300 presses fill the card and every box, whichever view shows, and say who came', async () => {
        for (const view of ['card', 'classic']) {
            const opened = await openPage();
            await useView(opened.page, view);
            const failures = await opened.page.evaluate(async () => {
                const failures = [];
                const logos = [document.querySelector('#Picture1 img'), document.getElementById('card-logo')];
                for (let press = 0; press < 300; ++press) {
                    document.getElementById('Command2').click();
                    for (const logo of logos) {
                        await logo.decode().catch(() => failures.push(`press ${press}: ${logo.src} does not load`));
                        if (logo.hidden || logo.naturalWidth === 0 || !/\/schools\/[a-z_]+\.gif$/.test(logo.src))
                            failures.push(`press ${press}: no logo (${logo.src})`);
                    }
                    for (const box of document.querySelectorAll('#newgame .box'))
                        if (box.value === '')
                            failures.push(`press ${press}: ${box.id} is empty`);
                    const name = document.getElementById('nametxt').value;
                    // First and last name with one space between (a last name may hold one too).
                    if (/^\s|\s$|\s\s|^\S+$/.test(name))
                        failures.push(`press ${press}: name "${name}"`);
                    const said = `${name}, ${document.getElementById('collegetxt').value}`;
                    if (document.getElementById('announcement').textContent !== said)
                        failures.push(`press ${press}: the live region says "${document.getElementById('announcement').textContent}"`);
                    if (document.getElementById('card-name').textContent !== name)
                        failures.push(`press ${press}: the card shows ${document.getElementById('card-name').textContent}`);
                }
                return failures;
            });
            assert.deepEqual(failures, [], view);
            assert.equal(await opened.page.$eval('#report', (report) => report.value), '');
            assert.equal(await opened.page.$eval('#announcement', (a) => a.getAttribute('aria-live')), 'polite');
            assert.deepEqual(opened.problems, []);
            await opened.close();
        }
    });

    test('a logo that does not load leaves its place blank and every text shown', async () => {
        const opened = await openPage();
        await opened.page.setRequestInterception(true);
        opened.page.on('request', (request) => request.url().endsWith('.gif')
            ? request.respond({ status: 404, body: '' }) : request.continue());
        await opened.page.click('#Command2');
        await opened.page.waitForFunction(() => document.querySelector('#Picture1 img').hidden
            && document.getElementById('card-logo').hidden);
        const state = await opened.page.evaluate(() => ({
            empty: [...document.querySelectorAll('#newgame .box')].filter((b) => b.value === '').map((b) => b.id),
            status: document.getElementById('logo-status').textContent,
        }));
        assert.deepEqual(state.empty, []);
        assert.match(state.status, /^The logo schools\/[a-z_]+\.gif could not be shown\.$/);
        await opened.close();
    });
});

describe('the card', () => {
    test('each figure a game is shown to one decimal, exactly once focused, and a copy takes it exactly', async () => {
        const opened = await openPage();
        const { page } = opened;
        await page.click('#Command2');
        const state = await page.evaluate(() => {
            const figures = [...document.querySelectorAll('#card .figure')];
            figures[0].focus();
            const focused = document.getElementById('exact-figure').textContent;
            const selection = document.getSelection();
            selection.selectAllChildren(document.getElementById('card'));
            const copied = new DataTransfer();
            document.dispatchEvent(new ClipboardEvent('copy', { clipboardData: copied, bubbles: true, cancelable: true }));
            return {
                shown: figures.map((f) => f.firstChild.textContent),
                exact: figures.map((f) => f.dataset.exact),
                focused,
                copied: copied.getData('text/plain'),
            };
        });
        const fields = await page.evaluate(() => ['ppg', 'rpg', 'orpg', 'apg', 'spg', 'bpg', 'topg']
            .map((name) => document.querySelector(`#newgame #${name}txt`).value));
        assert.deepEqual(state.exact, fields);
        state.shown.forEach((shown, i) => {
            assert.match(shown, /^\d+\.\d$/);
            assert.ok(Math.abs(Number(shown) - Number(fields[i])) <= 0.05 + 1e-9, `${shown} for ${fields[i]}`);
        });
        assert.equal(state.focused, `PTS a game: ${fields[0]}`);
        for (const exact of fields)
            assert.ok(state.copied.includes(`${exact} a game`), `${exact} in the copy:\n${state.copied}`);
        await opened.close();
    });

    test('a half is rounded up from the decimal text', async () => {
        const opened = await openPage();
        const rounded = await opened.page.evaluate(async () => {
            const { oneDecimal } = await import('./prospect_card.js');
            return ['0.35', '2.25', '12.93103', '0.04', '9.96', '1.79310344827586', '3'].map(oneDecimal);
        });
        assert.deepEqual(rounded, ['0.4', '2.3', '12.9', '0.0', '10.0', '1.8', '3.0']);
        await opened.close();
    });
});

describe('the keyboard', () => {
    test('Randomize has the focus at load, comes first in the Tab order and answers Enter and Space, in both views', async () => {
        for (const view of ['card', 'classic']) {
            const opened = await openPage();
            const { page } = opened;
            await useView(page, view);
            await page.reload();
            await page.waitForSelector('html[data-ready]');
            assert.equal(await page.evaluate(() => document.activeElement.id), 'Command2', `${view}: focus at load`);
            const shown = () => page.$$eval('#newgame .box', (boxes) => boxes.map((b) => b.value).join('|'));
            const seen = [await shown()];
            for (const key of ['Enter', 'Space']) {
                await page.keyboard.press(key);
                seen.push(await shown());
                assert.notEqual(seen.at(-1), seen.at(-2), `${view}: ${key}`);
            }
            const outline = await page.$eval('#Command2', (b) => getComputedStyle(b).outlineStyle);
            assert.notEqual(outline, 'none');
            // Tab from the top of the page.
            await page.click('h1');
            await page.keyboard.press('Tab');
            assert.equal(await page.evaluate(() => document.activeElement.id), 'Command2', `${view}: the first Tab stop`);
            if (view === 'classic') {
                // As in the window, Enter in a box presses Randomize.
                await page.focus('#weighttxt');
                await page.keyboard.press('Enter');
                assert.notEqual(await shown(), seen.at(-1), 'Enter in a box');
            }
            await opened.close();
        }
    });

    test('the view chosen is kept for the next visit', async () => {
        const opened = await openPage();
        const { page } = opened;
        await page.click('#view');
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        assert.deepEqual(await page.evaluate(() => [document.getElementById('card-view').hidden,
            document.getElementById('classic-view').hidden, document.getElementById('view').getAttribute('aria-pressed')]),
        [true, false, 'true']);
        await page.click('#view');
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        assert.equal(await page.$eval('#classic-view', (v) => v.hidden), true);
        await opened.close();
    });
});

describe('the form', () => {
    test('while the library loads: the link fills the form, the page says it is loading, and a press and a class wait for it', async () => {
        let release;
        const held = new Promise((resolve) => { release = resolve; });
        const slow = await serveSite({ before: (pathname) => pathname.endsWith('.wasm') && held });
        const opened = await openSitePage(shared.browser, slow.origin, '#seed=2027&count=70&season=2027&format=bbgm',
            { wait: false, serviceWorker: true }); // the class downloads through the one for classes/
        const { page } = opened;
        await page.waitForFunction(() => document.getElementById('format').options.length > 0);
        assert.deepEqual(await formOf(page), ['70', '2027', '0', '2027', 'bbgm']);
        assert.match(await page.$eval('#page-state', (s) => (s.hidden ? '' : s.textContent)), /Loading/);
        await page.click('#Command2');
        await page.click('#make');
        await wait(300);
        assert.equal(new URL(page.url()).search, '', 'no submission of its own');
        assert.equal(await page.$eval('#nametxt', (b) => b.value), '');
        release();
        await page.waitForSelector('html[data-ready]');
        const file = await opened.download();
        assert.equal(file.name, 'hoopforge-2027-0-70.json');
        assert.equal(file.bytes.toString('utf8'), tool(['--seed', '2027', '--count', '70', '--season', '2027', '--format', 'bbgm']));
        assert.notEqual(await page.$eval('#nametxt', (b) => b.value), '');
        assert.equal(await page.$eval('#page-state', (s) => s.hidden), true);
        assert.equal(new URL(page.url()).search, '');
        await opened.close();
        slow.stop();
    });

    test('opened from a file, the page says it must be served and how', async () => {
        const context = await shared.browser.createBrowserContext();
        const page = await context.newPage();
        await page.goto(pathToFileURL(path.join(siteFolder, 'index.html')).href);
        await page.waitForFunction(() => document.getElementById('page-state').textContent.includes('HTTP'));
        assert.match(await page.$eval('#page-state', (s) => s.textContent), /must be served over HTTP.*python3 -m http\.server -b 127\.0\.0\.1/);
        await context.close();
    });

    test('a share link sets every field: those it leaves out take their defaults', async () => {
        const opened = await openPage('#seed=1&start=5000&count=10');
        const { page } = opened;
        const form = () => formOf(page);
        const year = String(new Date().getFullYear());
        assert.deepEqual(await form(), ['10', '1', '5000', year, 'csv']);
        assert.equal(await page.$eval('#more', (m) => m.open), true, 'Start shown where the link sets it');
        assert.equal(await page.$eval('#season-field', (f) => f.hidden), true, 'no season for CSV');
        await page.evaluate(() => { location.hash = '#seed=2027&count=70&season=2027&format=bbgm'; });
        await page.waitForFunction(() => document.getElementById('count').value === '70');
        assert.deepEqual(await form(), ['70', '2027', '0', '2027', 'bbgm']);
        assert.equal(await page.$eval('#season-field', (f) => f.hidden), false, 'a season for Basketball GM');
        assert.equal(await page.$eval('#more', (m) => m.open), false);
        await page.evaluate(() => { location.hash = '#count=3'; });
        await page.waitForFunction(() => document.getElementById('count').value === '3');
        assert.deepEqual(await form(), ['3', '', '0', year, 'csv']);
        await opened.close();
    });

    // The count as each case leaves it, from its link, after the steps.
    const countCases = [
        { hash: '', steps: ['bbgm'], count: '70' },
        { hash: '', steps: ['bbgm', 'csv'], count: '1' },
        { hash: '#format=bbgm', steps: [], count: '70' },
        { hash: '#format=bbgm&count=5', steps: [], count: '5' },
        { hash: '#count=5', steps: ['bbgm'], count: '5' },
        { hash: '', steps: ['type 12', 'bbgm'], count: '12' },
    ];
    test("Basketball GM's count is the game's class unless the link or the visitor gives one", async () => {
        const opened = await openPage();
        const { page } = opened;
        for (const { hash, steps, count } of countCases) {
            await page.goto(`${shared.site.origin}/index.html${hash || '#'}`);
            await page.reload();
            await page.waitForSelector('html[data-ready]');
            for (const step of steps) {
                if (step.startsWith('type ')) {
                    await page.click('#count', { count: 3 });
                    await page.type('#count', step.slice(5));
                } else {
                    await page.select('#format', step);
                }
            }
            assert.equal(await page.$eval('#count', (c) => c.value), count, `${hash || 'no link'}, then ${steps.join(', ') || 'nothing'}`);
        }
        await opened.close();
    });

    test('values of 3,000 characters: the page stays as wide as its window, the messages quote a short piece', async () => {
        const long = 'x'.repeat(3000);
        const opened = await openPage(`#seed=${long}&start=${long}&count=${long}&season=${long}&format=${long}`, { width: 1024 });
        const { page } = opened;
        await page.click('#make');
        const state = await page.evaluate(() => ({
            width: document.scrollingElement.scrollWidth,
            messages: [...document.querySelectorAll('.message')].map((m) => m.textContent),
            option: document.getElementById('format').selectedOptions[0].textContent,
        }));
        assert.ok(state.width <= 1024, `${state.width} pixels wide`);
        assert.equal(state.messages.filter((m) => m !== '').length, 5);
        for (const message of [...state.messages, state.option])
            assert.ok(message.length < 160, message);
        await opened.close();
    });

    test('a class shows its first rows, sortable, and a Basketball GM class the next step; the form is in view at 1366×768', async () => {
        // No count in the link: the game's class of 70.
        const opened = await openPage('#format=bbgm&seed=2027&season=2027', { width: 1366, height: 768, serviceWorker: true });
        const { page } = opened;
        const make = await page.$eval('#make', (b) => b.getBoundingClientRect().bottom);
        assert.ok(make <= 768, `Make class ends at ${make}`);
        assert.match(await page.$eval('#format-words', (w) => w.textContent), /Basketball GM league.*The game's draft class is 70 prospects\./);
        assert.equal(await page.$eval('#format', (f) => f.selectedOptions[0].textContent), 'Basketball GM');
        await page.click('#make');
        const file = await opened.download();
        assert.equal(file.bytes.toString('utf8'), tool(['--seed', '2027', '--count', '70', '--season', '2027', '--format', 'bbgm']));
        const preview = () => page.evaluate(() => ({
            heading: document.getElementById('preview-heading').textContent,
            headings: [...document.querySelectorAll('#preview-table th')].map((th) => th.querySelector('button').textContent),
            rows: [...document.querySelectorAll('#preview-table tbody tr')].map((r) => [...r.cells].map((c) => c.textContent)),
            sorted: [...document.querySelectorAll('#preview-table th')].map((th) => th.getAttribute('aria-sort')),
        }));
        const first = await preview();
        assert.equal(first.heading, 'hoopforge-2027-0-70.json: 70 rows, seed 2027; the first 20 of them');
        // The game's columns, which the library works out, beside the name.
        assert.deepEqual(first.headings.slice(0, 6), ['Row', 'Name', 'Pos', 'Ovr', 'Pot ≈', 'College']);
        const column = (heading) => first.headings.indexOf(heading);
        assert.deepEqual(first.rows.map((r) => r[0]), Array.from({ length: 20 }, (_, i) => String(i)));
        const made = tool(['--seed', '2027', '--count', '20', '--format', 'jsonl']).trim().split('\n').map((line) => JSON.parse(line));
        assert.deepEqual(first.rows.map((r) => [r[column('Name')], r[column('College')]]),
            made.map((p) => [`${p.first} ${p.last}`, p.college]));
        for (const r of first.rows) {
            assert.match(r[column('Pos')], /^(PG|G|SG|GF|SF|F|PF|FC|C)$/);
            assert.ok(Number(r[column('Pot ≈')]) >= Number(r[column('Ovr')]), r.join(' '));
        }
        // By points a game, then the other way; by overall rating, as numbers.
        for (const heading of ['PTS', 'Ovr']) {
            const at = column(heading);
            const values = first.rows.map((r) => Number(r[at]));
            const button = `#preview-table th:nth-child(${at + 1}) button`;
            await page.click(button);
            let sorted = await preview();
            assert.deepEqual(sorted.rows.map((r) => Number(r[at])), [...values].sort((a, b) => a - b));
            assert.equal(sorted.sorted[at], 'ascending');
            await page.click(button);
            sorted = await preview();
            assert.deepEqual(sorted.rows.map((r) => Number(r[at])), [...values].sort((a, b) => b - a));
            assert.equal(sorted.sorted[at], 'descending');
        }
        assert.equal(await page.$eval('#next-step', (n) => n.textContent),
            'Next, in Basketball GM: in your league, Draft → Draft Scouting; press Import above any of the upcoming classes '
            + "and choose hoopforge-2027-0-70.json. The class takes that column's draft year.");
        await opened.close();
    });
});

describe('installed and offline', () => {
    test('the manifest, its icons and the preview tags: the page can be installed', async () => {
        const manifest = JSON.parse(readFileSync(path.join(siteFolder, 'manifest.webmanifest'), 'utf8'));
        assert.equal(manifest.display, 'standalone');
        assert.ok(manifest.name && manifest.short_name && manifest.start_url && manifest.theme_color && manifest.background_color);
        const sizes = manifest.icons.map((icon) => {
            const png = readFileSync(path.join(siteFolder, icon.src));
            return `${png.readUInt32BE(16)}x${png.readUInt32BE(20)} ${icon.purpose}`;
        });
        assert.deepEqual(manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`), sizes);
        assert.deepEqual(sizes.sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
        // The install prompt's pictures, a wide one and a narrow one, from the site itself and kept offline.
        const worker = readFileSync(path.join(siteFolder, 'sw.js'), 'utf8');
        const pictures = manifest.screenshots.map((shot) => {
            assert.ok(worker.includes(`'${shot.src}'`), `${shot.src} is not kept offline`);
            const png = readFileSync(path.join(siteFolder, shot.src));
            return `${png.readUInt32BE(16)}x${png.readUInt32BE(20)} ${shot.form_factor}`;
        });
        assert.deepEqual(manifest.screenshots.map((shot) => `${shot.sizes} ${shot.form_factor}`), pictures);
        assert.deepEqual(pictures.map((picture) => picture.split(' ')[1]).sort(), ['narrow', 'wide']);
        const html = readFileSync(path.join(siteFolder, 'index.html'), 'utf8');
        for (const tag of ['name="description"', 'property="og:title"', 'property="og:description"', 'property="og:image"', 'rel="manifest"'])
            assert.ok(html.includes(tag), tag);
        // Chromium reads the manifest without a fault and would install the
        // page but for the test's private context.
        const opened = await openPage('', { serviceWorker: true });
        await opened.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30_000 });
        const session = await opened.page.createCDPSession();
        assert.deepEqual((await session.send('Page.getAppManifest')).errors, []);
        const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
        await opened.close();
    });

    test('the page asks for every module it imports and its WebAssembly at once, from its head', async () => {
        const opened = await openPage();
        const { asked, loaded } = await opened.page.evaluate(() => ({
            asked: [...document.querySelectorAll('link[rel=modulepreload], link[rel=preload], script[type=module]')]
                .map((link) => new URL(link.href || link.src).pathname.slice(1)).sort(),
            loaded: performance.getEntriesByType('resource').map((r) => new URL(r.name).pathname.slice(1))
                .filter((name) => /\.(js|wasm)$/.test(name) && name !== 'served.js').sort(),
        }));
        assert.deepEqual(asked, loaded);
        await opened.close();
    });

    test("the site's weight, gzip-compressed, is at most 200 KiB", () => {
        const weight = readdirSync(siteFolder).filter((name) => /\.(html|css|js|wasm|webmanifest)$/.test(name))
            .reduce((sum, name) => sum + gzipSync(readFileSync(path.join(siteFolder, name)), { level: 9 }).length, 0);
        assert.ok(weight <= 200 * 1024, `${weight} bytes`);
    });

    test('after one visit the page loads, presses and makes a class with the server stopped', async () => {
        const own = await serveSite();
        const opened = await openSitePage(shared.browser, own.origin, '#seed=2027&count=70&season=2027&format=bbgm', { serviceWorker: true });
        const { page } = opened;
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30_000 });
        own.stop();
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        await page.click('#Command2');
        await page.waitForFunction(() => document.getElementById('card-logo').complete);
        assert.ok(await page.$eval('#card-logo', (logo) => logo.naturalWidth > 0), 'the logo, from the cache');
        await page.click('#make');
        const file = await opened.download();
        assert.equal(file.bytes.toString('utf8'), tool(['--seed', '2027', '--count', '70', '--season', '2027', '--format', 'bbgm']));
        await page.waitForFunction(() => document.getElementById('class-status').textContent.startsWith('Made '));
        assert.deepEqual(await classFiles(page), [], 'the download service, registered on the first visit, removed the file');
        await opened.close();
    });

    test('a new build replaces the old: the page offers it, and its cache replaces the old one', async () => {
        const copy = copySite();
        const own = await serveSite({ root: copy });
        const opened = await openSitePage(shared.browser, own.origin, '', { serviceWorker: true });
        const { page } = opened;
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30_000 });
        const before = await page.evaluate(() => caches.keys());
        assert.equal(await page.$eval('#update', (u) => u.hidden), true, 'nothing new to offer');
        // A new build: a file changes, and the build writes the service worker again.
        appendFileSync(path.join(copy, 'hoopforge.css'), '\n/* a new build */\n');
        rebuildServiceWorker(copy);
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 30_000 });
        await Promise.all([page.waitForNavigation(), page.click('#reload')]);
        await page.waitForSelector('html[data-ready]');
        // The old build's cache goes once no tab runs it; the record of which tab runs which build stays.
        await page.waitForFunction((before) => caches.keys().then((names) => names.length === 2 && !names.includes(before)),
            { timeout: 10_000 }, before.find((name) => !name.endsWith(' runners')));
        assert.ok((await page.evaluate(() => fetch('hoopforge.css').then((r) => r.text()))).includes('a new build'));
        await opened.close();
        own.stop();
        rmSync(copy, { recursive: true, force: true });
    });
});
