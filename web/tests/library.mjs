// Hoopforge: the page's WebAssembly loaded under Node, and the files the page's tests compare it with
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const top = path.resolve(here, '../..');

export const site = path.resolve(process.env.HOOPFORGE_SITE || path.join(top, 'build-web/site'));
export const golden = path.resolve(process.env.HOOPFORGE_GOLDEN || path.join(top, 'tests/golden'));
export const cli = path.resolve(process.env.HOOPFORGE_CLI || path.join(top, 'build/bin/hoopforge-cli'));

// One of a site's ES modules, imported from a copy in a folder that tells
// Node it is one (the site itself holds no package.json, which browsers would
// be served and the service worker keep): a folder for each site.
const copies = new Map();
process.on('exit', () => copies.forEach((modules) => rmSync(modules, { recursive: true, force: true })));
export function importFromSite(name, folder = site) {
    if (!copies.has(folder)) {
        copies.set(folder, mkdtempSync(path.join(tmpdir(), 'hoopforge-modules-')));
        writeFileSync(path.join(copies.get(folder), 'package.json'), '{ "type": "module" }\n');
    }
    const copy = path.join(copies.get(folder), name);
    copyFileSync(path.join(folder, name), copy);
    return import(pathToFileURL(copy).href);
}

export async function loadLibrary() {
    // The loader is an ES module written for browsers and for Node's
    // CommonJS: under Node it looks for require and __dirname.
    globalThis.require ??= createRequire(import.meta.url);
    globalThis.__dirname ??= site;
    const { default: loadHoopforge } = await importFromSite('hoopforge.js');
    return loadHoopforge({ wasmBinary: readFileSync(path.join(site, 'hoopforge.wasm')) });
}

// A class's whole document made the way the page makes it: opening, chunks of
// rows by start, closing.
export function documentOf(library, { format, season, seed, start, count, chunk = count }) {
    const parts = [library.documentBegin(format, season)];
    for (let offset = 0; offset < count; offset += chunk) {
        const rows = Math.min(chunk, count - offset);
        parts.push(library.documentRows(format, season, String(seed), (BigInt(start) + BigInt(offset)).toString(), rows, offset === 0));
    }
    parts.push(library.documentEnd(format, season, count === 0));
    return Buffer.concat(parts.map((part) => Buffer.from(part)));
}

// The tool's output with its logo folder (an absolute path) written as the
// page's, schools/ beside it.
export function toolWithPageLogos(bytes) {
    return bytes.toString('utf8').replace(/\/[^",\r\n]*\/schools\/(?=[a-z_]+\.gif)/g, 'schools/');
}
