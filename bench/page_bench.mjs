// The page's figures, in Debian's headless Chromium on loopback:
//     node bench/page_bench.mjs [options] [build-web/site ...]
// --cli build/bin/hoopforge-cli, --rows 1000000, --runs 5, --compare (cmp
// each download against the tool's file), --classes-only (no weights, loads
// or presses). For each site given (several are measured by turns, the first
// as the one compared against): the weight of its HTML, scripts, styles,
// WebAssembly and manifest gzip-compressed; the time from navigation to a
// page ready for its first press; one press of Randomize; one worker's speed
// on CSV rows under Node; and a seeded CSV class made by the page's workers
// and downloaded, with its steps, against hoopforge-cli --jobs 1 writing the
// same to /dev/null, by turns.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

const { values: options, positionals } = parseArgs({
    allowPositionals: true,
    options: {
        cli: { type: 'string', default: 'build/bin/hoopforge-cli' },
        rows: { type: 'string', default: '1000000' },
        runs: { type: 'string', default: '5' },
        compare: { type: 'boolean', default: false },
        'classes-only': { type: 'boolean', default: false },
    },
});
const sites = (positionals.length > 0 ? positionals : ['build-web/site']).map((site) => path.resolve(site));
process.env.HOOPFORGE_SITE ??= sites[0];
const cli = path.resolve(options.cli);
const rows = Number(options.rows);
const runs = Number(options.runs);
const { launchBrowser, serveSite } = await import('../web/tests/browser.mjs');
const { importFromSite } = await import('../web/tests/library.mjs');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;
const load = () => loadavg().map((l) => l.toFixed(1)).join(' ');
console.log(`load average at the start: ${load()}`);

// One worker's speed: a million CSV rows in chunks of the page's size, under
// Node (the same V8 as Chromium's), best of 3.
async function rowSpeed(site) {
    globalThis.require ??= createRequire(import.meta.url);
    globalThis.__dirname = site;
    const { default: loadHoopforge } = await importFromSite('hoopforge.js', site);
    const library = await loadHoopforge({ wasmBinary: readFileSync(path.join(site, 'hoopforge.wasm')) });
    const chunk = 8192;
    let best = Infinity;
    for (let round = 0; round < 3; ++round) {
        const begun = performance.now();
        for (let start = 0; start < 1e6; start += chunk)
            library.documentRows('csv', 2027, '2027', String(start), Math.min(chunk, 1e6 - start), start === 0);
        best = Math.min(best, performance.now() - begun);
    }
    return best / 1e6 * 1000;
}

function weigh(site) {
    let weight = 0;
    for (const name of readdirSync(site).filter((n) => /\.(html|js|css|wasm|webmanifest)$/.test(n))) {
        const bytes = readFileSync(path.join(site, name));
        const packed = gzipSync(bytes, { level: 9 }).length;
        weight += packed;
        console.log(`${name.padEnd(18)} ${String(bytes.length).padStart(8)} bytes, gzip ${String(packed).padStart(7)}`);
    }
    console.log(`HTML, JS, CSS, WASM and manifest gzip-compressed: ${(weight / 1024).toFixed(1)} KiB`);
}

async function loadsAndPress(browser, origin) {
    const loads = [];
    for (let i = 0; i < 10; ++i) {
        const context = await browser.createBrowserContext(); // nothing cached
        const page = await context.newPage();
        const begun = performance.now();
        await page.goto(`${origin}/index.html`);
        await page.waitForSelector('html[data-ready]');
        loads.push(performance.now() - begun);
        if (i === 9) {
            const press = await page.evaluate(() => {
                const button = document.getElementById('Command2');
                for (let j = 0; j < 100; ++j)
                    button.click(); // warm
                const presses = 2000;
                const begun = performance.now();
                for (let j = 0; j < presses; ++j)
                    button.click();
                return (performance.now() - begun) / presses;
            });
            console.log(`one press of Randomize (mean of 2000, logo load aside): ${(press * 1000).toFixed(1)} µs`);
        }
        await context.close();
    }
    console.log(`navigation to a page ready to press, on loopback: median ${ms(median(loads))} of 10 (${loads.map((l) => l.toFixed(0)).join(', ')})`);
}

// A class made just after the page loads (its workers start with it), and
// one made once the form was used (the workers are up), as a person who
// fills the form first finds it. Each is timed from the press to its last row
// made, to "Made" on the page, and to its download complete on disk, with
// the page's own marks of its steps.
// In the browser's own context, as a visitor's: another keeps the private
// file system in memory.
async function classMaker(browser, origin) {
    const page = await browser.newPage();
    const downloads = mkdtempSync(path.join(tmpdir(), 'hoopforge-bench-'));
    const cdp = await page.createCDPSession();
    const ended = [];
    // The browser's one context holds one download folder: the last set, for every page.
    cdp.on('Browser.downloadProgress', (event) => event.state !== 'inProgress' && ended.push({ ...event, at: performance.now() }));
    const makeOne = async () => {
        await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
        for (const name of readdirSync(downloads))
            rmSync(path.join(downloads, name));
        ended.length = 0;
        const begun = performance.now();
        await page.evaluate((count) => {
            const begun = performance.now();
            const times = {};
            const look = () => {
                const now = performance.now() - begun;
                if (times['last row shown'] === undefined && document.getElementById('progress').value === count)
                    times['last row shown'] = now;
                const status = document.getElementById('class-status').textContent;
                if (status.startsWith('Made')) {
                    times.Made = now;
                    for (const mark of performance.getEntriesByType('mark').filter((m) => m.startTime >= begun)) {
                        times[mark.name.replace('hoopforge class ', '')] = mark.startTime - begun;
                        // The workers' time on the rows, against their number times the time they had.
                        if (mark.detail?.making)
                            times['workers busy (%)'] = 100 * mark.detail.making / mark.detail.workers / (mark.startTime - begun);
                    }
                    window.classTimes = times;
                } else if (/could not|Cancelled/.test(status)) {
                    window.classTimes = { error: status };
                }
            };
            window.classTimes = null;
            new MutationObserver(look).observe(document.body, { attributes: true, childList: true, subtree: true, characterData: true });
            document.getElementById('make').click();
        }, rows);
        const limit = 120_000 + rows / 50; // ms: a class that takes longer has stalled
        const stalled = () => page.evaluate(() => `stalled at "${document.getElementById('class-status').textContent}", after `
            + performance.getEntriesByType('mark').slice(-6).map((m) => `${m.name} at ${m.startTime.toFixed(0)} ms`).join(', '));
        await page.waitForFunction(() => window.classTimes, { timeout: limit, polling: 20 })
            .catch(async () => { throw new Error(await stalled()); });
        const times = await page.evaluate(() => window.classTimes);
        if (times.error)
            throw new Error(times.error);
        while (ended.length === 0) {
            if (performance.now() - begun > limit)
                throw new Error('the download did not end');
            await new Promise((resolve) => setTimeout(resolve, 5));
        }
        if (ended[0].state !== 'completed')
            throw new Error(`the download ended ${ended[0].state}`);
        return { times: { ...times, 'download on disk': ended[0].at - begun }, file: ended[0].filePath };
    };
    return {
        async cold() {
            await page.goto('about:blank');
            await page.goto(`${origin}/index.html#seed=2027&start=0&count=${rows}&season=2027&format=csv`);
            await page.waitForSelector('html[data-ready]');
            return makeOne();
        },
        warm: makeOne,
        async close() {
            await page.close();
            rmSync(downloads, { recursive: true, force: true });
        },
    };
}

function tool() {
    const begun = performance.now();
    execFileSync('sh', ['-c', `"${cli}" --seed 2027 --count ${rows} --format csv --jobs 1 > /dev/null`]);
    return performance.now() - begun;
}

// The tool's class to compare the page's with, its logos' addresses written as
// the page's (schools/ beside it), as the page's tests do.
function toolFileIn(folder) {
    const file = path.join(folder, 'class.csv');
    execFileSync('sh', ['-c', `"${cli}" --seed 2027 --count ${rows} --format csv | sed 's#/[^",]*/schools/#schools/#g' > "${file}"`]);
    return file;
}

const browser = await launchBrowser();
const served = [];
const makers = [];
let toolFile = null;
try {
    for (const site of sites) {
        served.push(await serveSite({ root: site }));
        console.log(`\n${site}: one worker makes a CSV row in ${(await rowSpeed(site)).toFixed(3)} µs under Node`);
        if (!options['classes-only']) {
            weigh(site);
            await loadsAndPress(browser, served.at(-1).origin);
        }
    }
    if (options.compare) {
        toolFile = toolFileIn(mkdtempSync(path.join(tmpdir(), 'hoopforge-bench-tool-')));
    }
    makers.push(...await Promise.all(served.map(({ origin }) => classMaker(browser, origin))));
    const made = sites.map(() => ({ 'just loaded': [], 'form in use': [] }));
    const toolTimes = [];
    for (let run = 0; run < runs; ++run) {
        for (const [i, maker] of makers.entries()) {
            for (const [when, make] of [['just loaded', maker.cold], ['form in use', maker.warm]]) {
                const { times, file } = await make();
                if (toolFile) {
                    execFileSync('cmp', [file, toolFile]);
                    times.cmp = 'same';
                }
                made[i][when].push(times);
            }
        }
        toolTimes.push(tool());
    }
    const toolTime = median(toolTimes);
    const workers = await (await browser.newPage()).evaluate(() => Math.min(navigator.hardwareConcurrency, 8));
    console.log(`\n${rows}-row CSV class, medians of ${runs}, by turns; load average at the end: ${load()}`);
    console.log(`hoopforge-cli --jobs 1 ${ms(toolTime)} (${Math.round(rows / toolTime * 1000)} rows/s; ${toolTimes.map((t) => t.toFixed(0)).join(', ')})`);
    for (const [i, site] of sites.entries()) {
        for (const [when, times] of Object.entries(made[i])) {
            console.log(`${site} with ${workers} workers, ${when}${toolFile ? ', each download the tool\'s bytes (cmp)' : ''}:`);
            const steps = Object.keys(times[0]).filter((step) => step !== 'cmp')
                .map((step) => [step, median(times.map((t) => t[step]))]).sort((a, b) => a[1] - b[1]);
            for (const [step, value] of steps) {
                const share = step.endsWith('(%)') ? `${value.toFixed(0)} %`
                    : `${ms(value)} (${(toolTime / value).toFixed(2)}× the tool's speed)`;
                console.log(`    ${step.padEnd(28)} ${share}`);
            }
        }
    }
} finally {
    for (const maker of makers)
        await maker.close();
    if (toolFile)
        rmSync(path.dirname(toolFile), { recursive: true, force: true });
    await browser.close();
    for (const { stop } of served)
        stop();
}
