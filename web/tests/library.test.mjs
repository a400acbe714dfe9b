// Hoopforge: the page's tests of its WebAssembly under Node
// The tool's golden files byte for byte, a class joined from chunks, the
// form's checks in the tool's words, and Randomize's prospect.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { cli, documentOf, golden, loadLibrary, planOf, toolWithPageLogos } from './library.mjs';

const library = await loadLibrary();

test('seed 42 gives the golden files in every format, logos beside the page', () => {
    for (const format of ['csv', 'jsonl', 'json', 'bbgm']) {
        const expected = readFileSync(path.join(golden, `seed42.${format}`), 'utf8').replaceAll('{schools}/', 'schools/');
        const made = documentOf(library, { format, season: 2027, seed: 42, start: 0, count: 5 });
        assert.equal(made.toString('utf8'), expected, format);
    }
});

test('the rarer branches of seed 42, each made on its own from its start', () => {
    const expected = readFileSync(path.join(golden, 'seed42-branches.csv'), 'utf8').replaceAll('{schools}/', 'schools/');
    const [header, ...rows] = expected.split('\r\n').filter((line) => line !== '');
    const starts = [10, 8, 5, 23, 1469];
    const made = starts.map((start) =>
        Buffer.from(library.documentRows('csv', 2027, '42', String(start), 1, true)).toString('utf8'));
    assert.equal(Buffer.from(planOf(library, { format: 'csv', season: 2027, seed: 42, start: 0, count: 1 }).head).toString(), `${header}\r\n`);
    assert.deepEqual(made, rows.map((row) => `${row}\r\n`));
});

test('chunks of any size join into the tool\'s document, at the far end of a seed too', () => {
    const cases = [
        { format: 'json', seed: '18446744073709551615', start: '0', count: 37, chunk: 5 },
        { format: 'bbgm', seed: '7', start: '1000', count: 20, chunk: 1 },
        { format: 'jsonl', seed: '0', start: '288230376151711740', count: 4, chunk: 3 },
        { format: 'csv', seed: '2027', start: '123456789', count: 0, chunk: 1 },
        { format: 'json', seed: '1', start: '0', count: 0, chunk: 1 },
        { format: 'bbgm', seed: '1', start: '0', count: 0, chunk: 1 },
        // The plan's own chunks, across a chunk's end.
        { format: 'csv', seed: '5', start: '77', count: 8192 * 2 + 3 },
        { format: 'bbgm', seed: '6', start: '0', count: 8193 },
    ];
    for (const c of cases) {
        const tool = execFileSync(cli, ['--seed', c.seed, '--start', c.start, '--count', String(c.count),
            '--season', '2031', '--format', c.format, '--jobs', '1'], { maxBuffer: 1 << 26 });
        const made = documentOf(library, { ...c, season: 2031 });
        assert.equal(made.toString('utf8'), toolWithPageLogos(tool), JSON.stringify(c));
    }
});

// The checks themselves are the request library's (tests/request_test.cpp):
// here the page's names and keys reach them, and the page's own ceiling.
test('a class is checked by the tool\'s check, in the page\'s names, and planned once', () => {
    const fine = { count: '70', seed: '2027', start: '0', season: '2027', format: 'bbgm' };
    const planned = (changed) => {
        const form = { ...fine, ...changed };
        return library.planClass(form.count, form.seed, form.start, form.season, form.format);
    };
    const { problems, plan } = planned({});
    assert.deepEqual(problems, {});
    assert.deepEqual({ ...plan, head: undefined, tail: undefined }, {
        seed: '2027', start: '0', count: 70, season: 2027, format: 'bbgm', chunkRows: 8192, chunks: 1, inFlight: 32,
        head: undefined, tail: undefined, name: 'hoopforge-2027-0-70.json', type: 'application/json',
        command: 'hoopforge-cli --seed 2027 --start 0 --count 70 --season 2027 --format bbgm --output hoopforge-2027-0-70.json',
    });
    const refused = [
        [{ count: 'ten' }, 'count', "Count must be a whole number from 0 to 2147483647, not 'ten'"],
        [{ season: '' }, 'season', 'Season needs a year from 1900 to 2200'],
        [{ count: '10000001' }, 'count', 'The page makes classes of at most 10000000 prospects; hoopforge-cli makes larger ones, in shards'],
        [{ start: '288230376151711700', count: '45' }, 'start', 'Start plus Count must be at most 288230376151711744 (2^58)'],
        [{ format: 'xml' }, 'format', "Format must be csv, jsonl, json or bbgm, not 'xml'"],
        [{ seed: '', start: '5000' }, 'start', 'Start needs a Seed'],
    ];
    for (const [changed, field, message] of refused)
        assert.deepEqual(planned(changed), { problems: { [field]: message } }, JSON.stringify(changed));
    assert.deepEqual(Object.keys(planned({ count: 'x', seed: 'y', season: '' }).problems).sort(), ['count', 'season', 'seed']);
});

test('a class asked for without a seed is given one by the library, drawn anew each time', () => {
    const seeds = [0, 1].map(() => planOf(library, { format: 'csv', season: 2027, seed: '', start: 0, count: 3 }).seed);
    for (const seed of seeds)
        assert.match(seed, /^\d+$/);
    assert.notEqual(seeds[0], seeds[1]);
    const plan = planOf(library, { format: 'jsonl', season: 2027, seed: '', start: 0, count: 3 });
    assert.equal(plan.name, `hoopforge-${plan.seed}-0-3.jsonl`);
});

test('a chunk kept in the library is the chunk made, and a plan has no chunk past its end', () => {
    const plan = planOf(library, { format: 'csv', season: 2027, seed: 9, start: 0, count: 8200 });
    for (const index of [0, 1]) {
        const size = library.keepChunk(plan, index);
        assert.deepEqual(Buffer.from(library.keptRowsView(index)), Buffer.from(library.chunkBytes(plan, index)));
        assert.equal(size, library.chunkBytes(plan, index).length);
        library.dropRows(index);
    }
    assert.throws(() => library.chunkBytes(plan, 2), /no chunk 2/);
});

test('a prospect of a seed is prospect 0 of its class, its logo beside the page', () => {
    const shown = library.prospectOfSeed('42');
    const row = readFileSync(path.join(golden, 'seed42.csv'), 'utf8').split('\r\n')[1].split(',');
    const names = readFileSync(path.join(golden, 'seed42.csv'), 'utf8').split('\r\n')[0].split(',');
    assert.deepEqual(names.map((name) => shown[name]), row.map((value) => value.replace('{schools}/', 'schools/')));
});

test("Randomize's prospect is prospect 0 of a seed the library draws, a new seed each time", () => {
    const drawn = [library.randomProspect(), library.randomProspect()];
    for (const { seed, prospect } of drawn) {
        assert.match(seed, /^\d+$/);
        assert.deepEqual(prospect, library.prospectOfSeed(seed));
    }
    assert.notEqual(drawn[0].seed, drawn[1].seed);
});
