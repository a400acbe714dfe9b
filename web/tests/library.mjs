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

// A class's plan, as the page asks the library for it.
export function planOf(library, { format, season, seed, start, count }) {
    const { problems, plan } = library.planClass(String(count), String(seed), String(start), String(season), format);
    if (!plan)
        throw new Error(JSON.stringify(problems));
    return plan;
}

// A class's whole document made the way the page makes it: the plan's head,
// chunks of rows by start (of `chunk` rows, or the plan's own), its tail.
export function documentOf(library, { chunk, ...asked }) {
    const plan = planOf(library, asked);
    const parts = [plan.head];
    if (chunk === undefined) {
        for (let index = 0; index < plan.chunks; ++index)
            parts.push(library.chunkBytes(plan, index));
    } else {
        for (let offset = 0; offset < plan.count; offset += chunk) {
            const rows = Math.min(chunk, plan.count - offset);
            parts.push(library.documentRows(plan.format, plan.season, plan.seed,
                (BigInt(plan.start) + BigInt(offset)).toString(), rows, offset === 0));
        }
    }
    parts.push(plan.tail);
    return Buffer.concat(parts.map((part) => Buffer.from(part)));
}

// The tool's output with its logo folder (an absolute path) written as the
// page's, schools/ beside it.
export function toolWithPageLogos(bytes) {
    return bytes.toString('utf8').replace(/\/[^",\r\n]*\/schools\/(?=[a-z_]+\.gif)/g, 'schools/');
}
