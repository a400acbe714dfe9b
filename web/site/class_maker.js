// Makes a class in Web Workers: its rows in chunks, handed out in order of
// start, each worker making any chunk on its own from the seed; the chunks
// are joined in order between the document's opening and closing, written as
// they join, never gathered into one string.
const chunkRows = 8192;
const batchLimit = 64 << 20; // bytes
const queuedMost = 64; // chunks made but not yet written, before workers wait

const poolSize = () => Math.max(1, Math.min(navigator.hardwareConcurrency || 4, 8));

// Workers that have the library and wait for work. They outlive a class, so
// the next starts at once; Cancel and a failure end them.
const idle = [];
let lent = 0; // workers the class being made holds; one class runs at a time

function startWorker(module) {
    const worker = new Worker(new URL('class_worker.js', import.meta.url), { type: 'module' });
    worker.postMessage({ module });
    return worker;
}

// Starts the workers before they are needed (when the form is first used),
// so that their start-up is not part of the first class's time.
export function warmWorkers(module) {
    while (idle.length + lent < poolSize())
        idle.push(startWorker(module));
}

// Blob parts in the browser's blob storage: one Blob a batch of chunks, not
// a chunk, which spares the page a call a chunk. Chromium holds some hundreds
// of MiB of Blobs, so this is where there is no file system for the page.
function blobSink(type) {
    const parts = [];
    let batch = [];
    let batchBytes = 0;
    const fold = () => {
        parts.push(new Blob(batch));
        batch = [];
        batchBytes = 0;
    };
    return {
        async write(bytes) {
            batch.push(bytes);
            batchBytes += bytes.length;
            if (batchBytes >= batchLimit)
                fold();
        },
        async finish() {
            fold();
            return new Blob(parts, { type });
        },
        async abort() {},
    };
}

// A file in the origin's private file system, written by a worker of its own
// as the chunks join: it lies on disk, so a class of any size fits, and it
// downloads from there.
async function fileSink(name, type) {
    if (!navigator.storage?.getDirectory)
        throw new Error('no private file system');
    const writer = new Worker(new URL('file_writer.js', import.meta.url), { type: 'module' });
    const answers = []; // one a message, in order
    writer.onmessage = ({ data }) => {
        const answer = answers.shift();
        if (data.error === undefined)
            answer.resolve();
        else
            answer.reject(new Error(data.error));
    };
    writer.onerror = (event) => {
        event.preventDefault();
        for (const answer of answers.splice(0))
            answer.reject(new Error(event.message || 'the file writer stopped'));
    };
    const ask = (message, transfer = []) => new Promise((resolve, reject) => {
        answers.push({ resolve, reject });
        writer.postMessage(message, transfer);
    });
    try {
        await ask({ open: name });
    } catch (error) {
        writer.terminate();
        throw error;
    }
    const folder = async () => (await navigator.storage.getDirectory()).getDirectoryHandle('classes');
    return {
        write: (bytes) => ask({ bytes }, [bytes.buffer]),
        async finish() {
            await ask({ close: true });
            writer.terminate();
            const file = await (await (await folder()).getFileHandle(name)).getFile();
            return file.slice(0, file.size, type);
        },
        async abort() {
            writer.terminate();
            await (await folder()).removeEntry(name).catch(() => {});
        },
    };
}

async function openSink(name, type) {
    try {
        return await fileSink(name, type);
    } catch {
        return blobSink(type);
    }
}

// hoopforge: the library; module: its compiled WebAssembly, for the workers.
// request: { format, season, seed, start, count } with seed and start as
// decimal texts; file: { name, type } of the download. onProgress(rows) as
// rows arrive. Resolves with the class as a Blob; rejects with an Error when
// a worker or the writing fails; cancel() stops it all.
export function makeClass(hoopforge, module, request, file, onProgress) {
    const count = Number(request.count);
    const first = BigInt(request.start);
    const chunks = Math.ceil(count / chunkRows);
    const rowsOf = (index) => Math.min(chunkRows, count - index * chunkRows);
    const workers = [];
    let settle;
    const done = new Promise((resolve, reject) => { settle = { resolve, reject }; });
    let finished = false;
    let sink = null;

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
    };
    const stop = (error) => {
        if (finished)
            return;
        release(false);
        sink?.abort();
        settle.reject(error);
    };
    const fail = (message) => {
        // The idle workers may fail the same way: the next class starts anew.
        for (const worker of idle.splice(0))
            worker.terminate();
        stop(new Error(message));
    };

    // The writes, one after another in the document's order.
    let writing = Promise.resolve();
    let queued = 0;
    const waiting = []; // workers that wait for the writing to catch up
    const write = (bytes) => {
        ++queued;
        writing = writing.then(() => finished || sink.write(bytes)).then(() => {
            --queued;
            while (waiting.length > 0 && queued < queuedMost && !finished)
                handOut(waiting.pop());
        });
        writing.catch((error) => fail(`the file could not be written: ${error.message || error}`));
    };

    const arrived = new Map(); // chunks made ahead of their turn
    let joined = 0;
    let handedOut = 0;
    let rowsMade = 0;

    const finish = () => {
        write(hoopforge.documentEnd(request.format, request.season, count === 0));
        writing.then(() => sink.finish()).then((blob) => {
            if (finished)
                return;
            release(true);
            settle.resolve(blob);
        }, (error) => fail(`the file could not be written: ${error.message || error}`));
    };

    function handOut(worker) {
        if (handedOut >= chunks)
            return;
        const index = handedOut++;
        const offset = index * chunkRows;
        worker.postMessage({
            id: index,
            format: request.format,
            season: request.season,
            seed: request.seed,
            start: (first + BigInt(offset)).toString(),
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
        arrived.set(data.id, data.bytes);
        rowsMade += rowsOf(data.id);
        while (arrived.has(joined)) {
            write(arrived.get(joined));
            arrived.delete(joined);
            ++joined;
        }
        onProgress(rowsMade);
        if (joined === chunks)
            finish();
        else if (queued < queuedMost)
            handOut(worker);
        else
            waiting.push(worker);
    };

    const begin = async () => {
        const opened = await openSink(file.name, file.type);
        if (finished) {
            opened.abort();
            return;
        }
        sink = opened;
        write(hoopforge.documentBegin(request.format, request.season));
        if (chunks === 0) {
            finish();
            return;
        }
        warmWorkers(module);
        workers.push(...idle.splice(0, chunks));
        lent = workers.length;
        for (const worker of workers) {
            worker.onmessage = (event) => take(worker, event);
            worker.onerror = (event) => {
                event.preventDefault();
                fail(event.message || 'a worker stopped');
            };
            worker.onmessageerror = () => fail('a worker sent a chunk that could not be read');
            // Two chunks each, so a worker has the next at hand as it hands one back.
            handOut(worker);
            handOut(worker);
        }
    };
    begin().catch((error) => fail(String((error && error.message) || error)));
    return {
        done,
        cancel() {
            stop(new DOMException('The class was cancelled', 'AbortError'));
        },
    };
}
