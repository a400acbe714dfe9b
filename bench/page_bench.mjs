// Hoopforge: the page's figures, in Debian's headless Chromium (or Firefox ESR) on loopback
//     node bench/page_bench.mjs [options] [build-web/site ...]
// --cli build/bin/hoopforge-cli, --rows 1000000, --runs 5, --compare (cmp
// each download against the tool's file), --classes-only (no weights, loads
// or presses), --firefox (the classes in Firefox ESR, timed by the download
// folder). For each site given (several are measured by turns, the first as
// the one compared against): the weight of its HTML, scripts, styles,
// WebAssembly and manifest gzip-compressed; the time from navigation to a
// page ready for its first press; one press of Randomize; one worker's speed
// on CSV rows under Node; and a seeded CSV class made by the page's workers
// and downloaded, with its steps and the browser's peak memory, against the
// same browser downloading the tool's file of that class (the same size)
// from a loopback server, and hoopforge-cli --jobs 1 writing it to
// /dev/null, by turns.
import { execFileSync } from 'node:child_process';
import { createReadStream, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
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
        firefox: { type: 'boolean', default: false },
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

// The memory of the browser's processes together (their proportional set
// sizes, so that memory two processes share counts once), sampled until
// stopped: before and at the peak, in MB.
function memoryWatch(browser) {
    const top = browser.process()?.pid;
    const family = () => {
        const all = readdirSync('/proc').filter((name) => /^\d+$/.test(name));
        const parents = new Map();
        for (const pid of all) {
            try {
                parents.set(pid, readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
            } catch {
                // gone meanwhile
            }
        }
        const members = new Set([String(top)]);
        for (let grew = true; grew;) {
            grew = false;
            for (const [pid, parent] of parents) {
                if (members.has(parent) && !members.has(pid)) {
                    members.add(pid);
                    grew = true;
                }
            }
        }
        return [...members];
    };
    const resident = () => family().reduce((sum, pid) => {
        try {
            return sum + Number(/Pss:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]) * 1024;
        } catch {
            return sum;
        }
    }, 0);
    const before = resident();
    let peak = before;
    const timer = setInterval(() => { peak = Math.max(peak, resident()); }, 50);
    return () => {
        clearInterval(timer);
        return { before: before / 1e6, peak: peak / 1e6 };
    };
}

// A class made just after the page loads (its workers start with it), and
// one made once the form was used (the workers are up), as a person who
// fills the form first finds it. Each is timed from the press to its last row
// made, to "Made" on the page, and to its download complete on disk, with
// the page's own marks of its steps; and beside it the yardstick, the same
// browser downloading a file of the class's size from a loopback server.
// In the browser's own context, as a visitor's: another keeps the private
// file system in memory.
async function classMaker(browser, origin, yardstick, firefox) {
    const downloads = mkdtempSync(path.join(tmpdir(), 'hoopforge-bench-'));
    // Firefox takes its download folder with a context of its own.
    const page = firefox
        ? await (await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } })).newPage()
        : await browser.newPage();
    const ended = [];
    let cdp = null;
    if (!firefox) {
        cdp = await page.createCDPSession();
        // The browser's one context holds one download folder: the last set, for every page.
        cdp.on('Browser.downloadProgress', (event) => event.state !== 'inProgress' && ended.push({ ...event, at: performance.now() }));
    }
    const clear = async () => {
        if (cdp)
            await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
        for (const name of readdirSync(downloads))
            rmSync(path.join(downloads, name));
        ended.length = 0;
    };
    // The download's end: Chromium says so; in Firefox, its file of the whole size with no .part beside it.
    const downloadEnd = async (begun, limit, size) => {
        for (;;) {
            if (cdp && ended.length > 0) {
                if (ended[0].state !== 'completed')
                    throw new Error(`the download ended ${ended[0].state}`);
                return { at: ended[0].at - begun, file: ended[0].filePath };
            }
            if (!cdp) {
                const names = readdirSync(downloads);
                const sizeOf = (name) => {
                    try {
                        return statSync(path.join(downloads, name)).size;
                    } catch {
                        return -1; // renamed meanwhile
                    }
                };
                const whole = names.find((name) => !name.endsWith('.part') && sizeOf(name) === size);
                if (whole && !names.some((name) => name.endsWith('.part')))
                    return { at: performance.now() - begun, file: path.join(downloads, whole) };
            }
            if (performance.now() - begun > limit)
                throw new Error('the download did not end');
            await new Promise((resolve) => setTimeout(resolve, 5));
        }
    };
    const limit = 120_000 + rows / 50; // ms: a class that takes longer has stalled
    const makeOne = async () => {
        await clear();
        const watched = memoryWatch(browser);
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
                } else if (/could not|Cancelled|download/.test(status)) {
                    window.classTimes = { error: status };
                }
            };
            window.classTimes = null;
            new MutationObserver(look).observe(document.body, { attributes: true, childList: true, subtree: true, characterData: true });
            document.getElementById('make').click();
        }, rows);
        const stalled = () => page.evaluate(() => `stalled at "${document.getElementById('class-status').textContent}", after `
            + performance.getEntriesByType('mark').slice(-6).map((m) => `${m.name} at ${m.startTime.toFixed(0)} ms`).join(', '));
        await page.waitForFunction(() => window.classTimes, { timeout: limit, polling: 20 })
            .catch(async () => { throw new Error(await stalled()); });
        const times = await page.evaluate(() => window.classTimes);
        if (times.error)
            throw new Error(times.error);
        const { at, file } = await downloadEnd(begun, limit, yardstick.size);
        const memory = watched();
        return { times: { ...times, 'download on disk': at }, file, memory };
    };
    // The yardstick: the same browser downloading the tool's file from a loopback server, timed alike.
    const fetchOne = async () => {
        await clear();
        const begun = performance.now();
        await page.evaluate((address) => {
            const frame = document.createElement('iframe');
            frame.hidden = true;
            frame.src = address;
            document.body.append(frame);
        }, yardstick.address);
        return (await downloadEnd(begun, limit, yardstick.size)).at;
    };
    return {
        async cold() {
            await page.goto('about:blank');
            await page.goto(`${origin}/index.html#seed=2027&start=0&count=${rows}&season=2027&format=csv`);
            await page.waitForSelector('html[data-ready]');
            return makeOne();
        },
        warm: makeOne,
        yardstick: fetchOne,
        async close() {
            await page.close();
            rmSync(downloads, { recursive: true, force: true });
        },
    };
}

// A loopback server that gives the file as a download, as a plain static host would.
async function serveDownload(file) {
    const { size } = statSync(file);
    const server = createServer((request, response) => {
        response.writeHead(200, { 'Content-Type': 'text/csv', 'Content-Length': String(size),
            'Content-Disposition': 'attachment; filename="yardstick.csv"' });
        createReadStream(file).pipe(response);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { size, address: `http://127.0.0.1:${server.address().port}/yardstick.csv`, stop: () => server.close() };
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

const browser = await launchBrowser(options.firefox ? 'firefox' : 'chromium');
const served = [];
const makers = [];
const toolFile = toolFileIn(mkdtempSync(path.join(tmpdir(), 'hoopforge-bench-tool-')));
const yardstick = await serveDownload(toolFile);
try {
    for (const site of sites) {
        served.push(await serveSite({ root: site }));
        console.log(`\n${site}: one worker makes a CSV row in ${(await rowSpeed(site)).toFixed(3)} µs under Node`);
        if (!options['classes-only']) {
            weigh(site);
            await loadsAndPress(browser, served.at(-1).origin);
        }
    }
    makers.push(...await Promise.all(served.map(({ origin }) => classMaker(browser, origin, yardstick, options.firefox))));
    const made = sites.map(() => ({ 'just loaded': [], 'form in use': [] }));
    const toolTimes = [];
    const fetched = [];
    const peaks = [];
    for (let run = 0; run < runs; ++run) {
        fetched.push(await makers[0].yardstick());
        for (const [i, maker] of makers.entries()) {
            for (const [when, make] of [['just loaded', maker.cold], ['form in use', maker.warm]]) {
                const { times, file, memory } = await make();
                if (options.compare) {
                    execFileSync('cmp', [file, toolFile]);
                    times.cmp = 'same';
                }
                made[i][when].push(times);
                peaks.push({ site: sites[i], when, ...memory });
            }
        }
        toolTimes.push(tool());
    }
    const toolTime = median(toolTimes);
    const fetchTime = median(fetched);
    const workers = await (await browser.newPage()).evaluate(() => Math.min(navigator.hardwareConcurrency, 8));
    console.log(`\n${rows}-row CSV class (${yardstick.size} bytes), medians of ${runs}, by turns, in ${await browser.version()}; `
        + `load average at the end: ${load()}`);
    console.log(`hoopforge-cli --jobs 1 ${ms(toolTime)} (${Math.round(rows / toolTime * 1000)} rows/s; ${toolTimes.map((t) => t.toFixed(0)).join(', ')})`);
    console.log(`the same browser downloading the tool's file from a loopback server: ${ms(fetchTime)} `
        + `(${(yardstick.size / fetchTime / 1000).toFixed(0)} MB/s; ${fetched.map((t) => t.toFixed(0)).join(', ')})`);
    for (const [i, site] of sites.entries()) {
        for (const [when, times] of Object.entries(made[i])) {
            const peak = Math.max(...peaks.filter((p) => p.site === site && p.when === when).map((p) => p.peak));
            const idle = Math.min(...peaks.filter((p) => p.site === site && p.when === when).map((p) => p.before));
            console.log(`${site} with ${workers} workers, ${when}${options.compare ? ', each download the tool\'s bytes (cmp)' : ''}; `
                + `the browser's memory ${idle.toFixed(0)} MB before, at most ${peak.toFixed(0)} MB:`);
            const steps = Object.keys(times[0]).filter((step) => step !== 'cmp')
                .map((step) => [step, median(times.map((t) => t[step]))]).sort((a, b) => a[1] - b[1]);
            for (const [step, value] of steps) {
                const share = step.endsWith('(%)') ? `${value.toFixed(0)} %`
                    : `${ms(value)} (${(toolTime / value).toFixed(2)}× the tool's speed, ${(value / fetchTime).toFixed(2)}× the download's time)`;
                console.log(`    ${step.padEnd(28)} ${share}`);
            }
        }
    }
} finally {
    for (const maker of makers)
        await maker.close();
    yardstick.stop();
    rmSync(path.dirname(toolFile), { recursive: true, force: true });
    await browser.close();
    for (const { stop } of served)
        stop();
}
