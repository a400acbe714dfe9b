// Hoopforge: the page's tests of its WebAssembly under Node
// The tool's golden files byte for byte, a class joined from chunks, the
// form's checks in the tool's words, and Randomize's prospect.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { cli, documentOf, golden, loadLibrary, toolWithPageLogos } from './library.mjs';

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
    assert.equal(Buffer.from(library.documentBegin('csv', 2027)).toString(), `${header}\r\n`);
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
test('the form is checked by the tool\'s check, in the page\'s names', () => {
    const fine = { count: '70', seed: '2027', start: '0', season: '2027', format: 'bbgm' };
    const check = (changed) => {
        const form = { ...fine, ...changed };
        return library.checkForm(form.count, form.seed, form.start, form.season, form.format);
    };
    assert.deepEqual(check({}), {});
    assert.deepEqual(check({ seed: '', start: '5000' }), {}, 'the page picks a seed');
    const refused = [
        [{ count: 'ten' }, 'count', "Count must be a whole number from 0 to 2147483647, not 'ten'"],
        [{ season: '' }, 'season', 'Season needs a year from 1900 to 2200'],
        [{ count: '10000001' }, 'count', 'The page makes classes of at most 10000000 prospects; hoopforge-cli makes larger ones, in shards'],
        [{ start: '288230376151711700', count: '45' }, 'start', 'Start plus Count must be at most 288230376151711744 (2^58)'],
        [{ format: 'xml' }, 'format', "Format must be csv, jsonl, json or bbgm, not 'xml'"],
    ];
    for (const [changed, field, message] of refused)
        assert.deepEqual(check(changed), { [field]: message }, JSON.stringify(changed));
    assert.deepEqual(Object.keys(check({ count: 'x', seed: 'y', season: '' })).sort(), ['count', 'season', 'seed']);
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
