// Makes a class in Web Workers: its rows in chunks, handed out in order of
// start, each worker making any chunk on its own from the seed and sending it
// straight to the class's file writer, or writing it into the file where the
// writer places it; the writer joins the chunks in order between the
// document's opening and closing. Then downloads it.
import { removeOnceClosed } from './file_removal.js';

const chunkRows = 8192;
const queuedMost = 64; // chunks handed out but not yet written, before workers wait
// What the page holds in Blobs where it has no private file system (Chromium
// holds some hundreds of MiB of them); a larger class is refused.
const blobMost = 256 * 2 ** 20;
const sampleRows = 1024; // rows made to foresee a class's size

// A tab's class files lie in this folder of the origin's private file system,
// each under a name of its own, each kept by a Web Lock of its own while a
// tab writes it or a download reads it; the service worker of the addresses
// under downloadScope serves them as downloads and says on downloadChannel
// when a download has ended.
const folderName = 'classes';
const lockOf = (entry) => `hoopforge class file ${entry}`;
const downloadScope = 'classes/';
const downloadChannel = 'hoopforge downloads';

const poolSize = () => Math.max(1, Math.min(navigator.hardwareConcurrency || 4, 8));

// Workers that have the library and wait for work. They outlive a class, so
// the next starts at once; Cancel and a failure end them.
const idle = [];
let lent = 0; // workers the class being made holds; one class runs at a time
let spareWriter = null; // a file writer started ahead for the next class

const startWriter = () => new Worker(new URL('file_writer.js', import.meta.url), { type: 'module' });

function startWorker(module) {
    const worker = new Worker(new URL('class_worker.js', import.meta.url), { type: 'module' });
    worker.postMessage({ module });
    return worker;
}

let fileSystem = null;

// Whether the origin's private file system answers: a browser may have one
// and refuse it to the page (a private window, say).
function fileSystemUsable() {
    fileSystem ??= navigator.storage?.getDirectory && crypto.randomUUID
        ? navigator.storage.getDirectory().then(() => true, () => false) : Promise.resolve(false);
    return fileSystem;
}

let downloadService = null;

// The service worker that serves class files as downloads, once it is active;
// null where the browser has none for the page, or no private file system.
// The page starts it with the site's own, so that it is there offline too.
export function startDownloadService() {
    if (!navigator.storage?.getDirectory || !navigator.serviceWorker)
        return Promise.resolve(null);
    downloadService ??= (async () => {
        const registration = await navigator.serviceWorker.register(new URL('class_download.js', import.meta.url),
            { scope: new URL(downloadScope, import.meta.url).pathname, type: 'module' });
        const worker = registration.installing || registration.waiting || registration.active;
        while (worker.state !== 'activated') {
            if (worker.state === 'redundant')
                throw new Error('the download service did not start');
            await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
        }
        return registration;
    })().catch(() => null);
    return downloadService;
}

// Starts the workers before they are needed (when the form is first used),
// so that their start-up is not part of the first class's time.
export function warmWorkers(module) {
    while (idle.length + lent < poolSize())
        idle.push(startWorker(module));
    if (lent === 0)
        spareWriter ??= startWriter(); // between classes only: a class's writer is its own
    startDownloadService();
}

// Resolves with the release of a shared hold on a lock, once held.
function holdShared(name) {
    if (!navigator.locks)
        return Promise.resolve(() => {});
    return new Promise((held) => {
        navigator.locks.request(name, { mode: 'shared' }, () => new Promise((release) => held(release)));
    });
}

let keptFile = () => {}; // releases the file of this tab's last download where no service worker read it

// Removes every class file that no tab writes and no download reads: those
// of tabs closed or reloaded while they made a class. Where there are no
// Web Locks, nothing tells a live writer from a dead one, so nothing goes.
async function removeLeftovers() {
    keptFile();
    if (!navigator.storage?.getDirectory || !navigator.locks)
        return;
    let folder;
    try {
        folder = await (await navigator.storage.getDirectory()).getDirectoryHandle(folderName);
    } catch {
        return; // none made yet
    }
    const names = [];
    for await (const name of folder.keys())
        names.push(name);
    for (const name of names) {
        await navigator.locks.request(lockOf(name), { ifAvailable: true },
            (lock) => lock && removeOnceClosed(folder, name).catch(() => {}));
    }
}

// The visit after a tab that stopped mid-class starts by clearing up after it.
const leftoversRemoved = removeLeftovers().catch(() => {});

function saveBlob(blob, name) {
    const address = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = address;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(address), 60_000);
}

// Downloads a class file through the service worker; resolves with how the
// download ended: 'done' once it has read the whole file.
function downloadThroughService(entry, file) {
    return new Promise((resolve) => {
        const channel = new BroadcastChannel(downloadChannel);
        const frame = document.createElement('iframe');
        const end = (state) => {
            channel.close();
            frame.remove();
            resolve(state);
        };
        channel.onmessage = ({ data }) => data.entry === entry && end(data.state);
        const address = new URL(downloadScope + encodeURIComponent(entry), import.meta.url);
        address.search = new URLSearchParams({
            folder: folderName, name: file.name, type: file.type, lock: lockOf(entry), channel: downloadChannel,
        });
        frame.hidden = true;
        // A download shows no page: a page loaded is an answer from elsewhere.
        frame.addEventListener('load', () => end('not served'));
        frame.src = address.href;
        document.body.append(frame);
    });
}

const megabytes = (bytes) => `${Math.ceil(bytes / 1e6)} MB`;

// Refuses a class larger than the Blobs can hold, foreseen from its first rows.
function checkBlobsHold(hoopforge, request, file) {
    const sample = Math.min(request.count, sampleRows);
    if (sample === 0)
        return;
    const rowBytes = hoopforge.documentRows(request.format, request.season, request.seed, request.start, sample, true).length / sample;
    const foreseen = rowBytes * request.count;
    if (foreseen <= blobMost)
        return;
    throw new Error(`this class would take about ${megabytes(foreseen)}, and without its private file system `
        + `this browser holds at most ${megabytes(blobMost)} for the page. Make it with hoopforge-cli: `
        + `hoopforge-cli --seed ${request.seed} --start ${request.start} --count ${request.count} `
        + `--season ${request.season} --format ${request.format} --output ${file.name} `
        + '(or in shards, as its README shows)');
}

// hoopforge: the library; module: its compiled WebAssembly, for the workers.
// request: { format, season, seed, start, count } with seed and start as
// decimal texts; file: { name, type } of the download. onProgress(rows) as
// rows are made. Resolves once the download has the class; rejects with an
// Error when a worker, the writing or the download fails; cancel() stops it.
export function makeClass(hoopforge, module, request, file, onProgress) {
    const count = Number(request.count);
    const first = BigInt(request.start);
    const chunks = Math.ceil(count / chunkRows);
    const rowsOf = (index) => Math.min(chunkRows, count - index * chunkRows);
    const workers = [];
    let writer = null;
    let entry = null; // the class's file in the private file system, if it has one
    let releaseFile = () => {};
    let settle;
    const done = new Promise((resolve, reject) => { settle = { resolve, reject }; });
    let finished = false;

    const release = (keep) => {
        finished = true;
        lent = 0;
        for (const worker of workers) {
            worker.onmessage = worker.onerror = worker.onmessageerror = null;
            if (keep)
                idle.push(worker);
            else
                worker.terminate();
        }
        if (keep) {
            spareWriter ??= startWriter(); // ready for the next class, as its workers are
        } else {
            spareWriter?.terminate();
            spareWriter = null;
        }
    };
    const stop = (error) => {
        if (finished)
            return;
        release(false);
        if (writer) {
            // The writer closes and removes the file; then the lock may go.
            const stopping = writer;
            stopping.onmessage = ({ data }) => {
                if (data.aborted || data.error !== undefined) {
                    stopping.terminate();
                    releaseFile();
                }
            };
            stopping.postMessage({ abort: true });
        } else {
            releaseFile();
        }
        settle.reject(error);
    };
    const fail = (message) => {
        // The idle workers may fail the same way: the next class starts anew.
        for (const worker of idle.splice(0))
            worker.terminate();
        stop(new Error(message));
    };

    let handedOut = 0;
    let written = 0;
    let rowsMade = 0;
    let making = 0; // ms the workers spent making rows, for the page's marks
    const waiting = []; // workers that wait for the writing to catch up

    function handOut(worker) {
        if (handedOut >= chunks)
            return;
        if (handedOut - written >= queuedMost) {
            waiting.push(worker);
            return;
        }
        const index = handedOut++;
        worker.postMessage({
            id: index,
            format: request.format,
            season: request.season,
            seed: request.seed,
            start: (first + BigInt(index * chunkRows)).toString(),
            count: rowsOf(index),
            first: index === 0,
        });
    }

    const take = (worker, { data }) => {
        if (finished)
            return;
        if (data.error !== undefined) {
            fail(data.error);
            return;
        }
        if (rowsMade === 0)
            performance.mark('hoopforge class first chunk made');
        rowsMade += rowsOf(data.made);
        making += data.making;
        if (rowsMade === count)
            performance.mark('hoopforge class rows made', { detail: { making, workers: workers.length } });
        onProgress(rowsMade);
        handOut(worker);
    };

    // The class's bytes, written, go to the download.
    const deliver = async (blob) => {
        if (blob) {
            // Blobs past what the browser holds cannot be read back: say so, not "Made".
            try {
                await blob.slice(-1).arrayBuffer();
            } catch {
                throw new Error('this browser could not hold the class without its private file system');
            }
            saveBlob(blob, file.name);
            return;
        }
        if (await startDownloadService()) {
            const ended = await downloadThroughService(entry, file);
            releaseFile();
            if (ended !== 'done')
                throw new Error(`the download stopped before it had the whole file (${ended})`);
            return;
        }
        // No service worker: the file downloads as it lies and stays until
        // this tab's next class, or the next visit, removes it.
        const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle(folderName);
        const made = await (await folder.getFileHandle(entry)).getFile();
        saveBlob(made.slice(0, made.size, file.type), file.name);
        keptFile = releaseFile;
    };

    const fromWriter = ({ data }) => {
        if (finished)
            return;
        if (data.error !== undefined) {
            fail(`the file could not be written: ${data.error}`);
        } else if (data.opened !== undefined) {
            performance.mark('hoopforge class file open');
            if (data.opened === 'blobs' && entry !== null) {
                // The file system refused the file after all: the Blobs must hold the class.
                releaseFile();
                entry = null;
                try {
                    checkBlobsHold(hoopforge, request, file);
                } catch (error) {
                    fail(error.message);
                }
            }
        } else if (data.written !== undefined) {
            written = data.written;
            while (waiting.length > 0 && handedOut < chunks && handedOut - written < queuedMost)
                handOut(waiting.shift());
        } else if (data.finished) {
            performance.mark('hoopforge class written');
            for (const [step, at] of Object.entries(data.times))
                performance.mark(`hoopforge class writer ${step}`, { startTime: at - performance.timeOrigin });
            const closing = writer;
            writer = null;
            if (data.closing)
                closing.onmessage = ({ data: { closed } }) => closed && closing.terminate();
            else
                closing.terminate();
            deliver(data.blob).then(() => {
                if (finished)
                    return;
                performance.mark('hoopforge class downloaded');
                release(true);
                settle.resolve();
            }, (error) => fail(error.message || String(error)));
        }
    };

    // The writer, with the class's workers making rows for it at once; the
    // file opens meanwhile: of its own, under its lock, where the page has a
    // private file system, or else Blobs, which must hold the class, as
    // foreseen before a row is made.
    const begin = async () => {
        performance.mark('hoopforge class begun');
        warmWorkers(module);
        const onDisk = await fileSystemUsable();
        if (!onDisk)
            checkBlobsHold(hoopforge, request, file);
        if (finished)
            return;
        writer = spareWriter ?? startWriter();
        spareWriter = null;
        writer.onmessage = fromWriter;
        writer.onerror = (event) => {
            event.preventDefault();
            fail(`the file could not be written: ${event.message || 'its writer stopped'}`);
        };
        workers.push(...idle.splice(0, chunks));
        lent = workers.length;
        for (const worker of workers) {
            const { port1, port2 } = new MessageChannel();
            worker.postMessage({ port: port1 }, [port1]);
            writer.postMessage({ port: port2 }, [port2]);
            worker.onmessage = (event) => take(worker, event);
            worker.onerror = (event) => {
                event.preventDefault();
                fail(event.message || 'a worker stopped');
            };
            worker.onmessageerror = () => fail('a worker sent a message that could not be read');
        }
        // Two chunks each, so a worker has the next at hand as it finishes one.
        for (const worker of [...workers, ...workers])
            handOut(worker);
        // Beside the file's opening: the leftovers are other tabs' files, not under this one's lock.
        const cleared = leftoversRemoved.then(removeLeftovers).catch(() => {});
        if (onDisk) {
            entry = crypto.randomUUID() + file.name.slice(file.name.lastIndexOf('.'));
            const release = await holdShared(lockOf(entry));
            if (finished) {
                release();
                return;
            }
            releaseFile = release;
        }
        writer.postMessage({ open: entry && { folder: folderName, name: entry }, type: file.type, chunks,
            head: hoopforge.documentBegin(request.format, request.season),
            tail: hoopforge.documentEnd(request.format, request.season, count === 0) });
        await cleared;
    };
    begin().catch((error) => fail(String((error && error.message) || error)));
    return {
        done,
        cancel() {
            stop(new DOMException('The class was cancelled', 'AbortError'));
        },
    };
}
