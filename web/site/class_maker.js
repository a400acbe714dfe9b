// Makes a class in Web Workers: its rows in chunks, handed out in order of
// start, each worker making any chunk on its own from the seed; the chunks
// are joined in order between the document's opening and closing, as Blob
// parts, never as one string.
const chunkRows = 8192;
const batchLimit = 64 << 20; // bytes

const poolSize = () => Math.max(1, Math.min(navigator.hardwareConcurrency || 4, 8));

// Workers that have the library and wait for work. They outlive a class, so
// the next starts at once; Cancel and a failure end them.
const idle = [];

function startWorker(module) {
    const worker = new Worker(new URL('class_worker.js', import.meta.url), { type: 'module' });
    worker.postMessage({ module });
    return worker;
}

// Starts the workers before they are needed (when the form is first used),
// so that their start-up is not part of the first class's time.
export function warmWorkers(module) {
    while (idle.length < poolSize())
        idle.push(startWorker(module));
}

// hoopforge: the library; module: its compiled WebAssembly, for the workers.
// request: { format, season, seed, start, count } with seed and start as
// decimal texts. onProgress(rows) as rows arrive. Resolves with the Blob;
// rejects with an Error when a worker fails; cancel() stops it all.
export function makeClass(hoopforge, module, request, type, onProgress) {
    const count = Number(request.count);
    const first = BigInt(request.start);
    const chunks = Math.ceil(count / chunkRows);
    const workers = [];
    let settle;
    const done = new Promise((resolve, reject) => { settle = { resolve, reject }; });
    let finished = false;

    const release = (keep) => {
        finished = true;
        for (const worker of workers) {
            worker.onmessage = worker.onerror = worker.onmessageerror = null;
            if (keep)
                idle.push(worker);
            else
                worker.terminate();
        }
    };
    const fail = (message) => {
        if (finished)
            return;
        release(false);
        // The idle workers may fail the same way: the next class starts anew.
        for (const worker of idle.splice(0))
            worker.terminate();
        settle.reject(new Error(message));
    };

    const parts = [hoopforge.documentBegin(request.format, request.season)];
    const arrived = new Map(); // chunks made ahead of their turn
    let joined = 0;
    let handedOut = 0;
    let rowsMade = 0;

    // Chunks in order wait in a batch; a full batch becomes one Blob, which
    // the browser keeps in its blob storage, out of this page's memory, and
    // one Blob a batch rather than a chunk spares the page a call a chunk.
    let batch = [];
    let batchBytes = 0;
    const fold = () => {
        parts.push(new Blob(batch));
        batch = [];
        batchBytes = 0;
    };

    const finish = () => {
        fold();
        parts.push(hoopforge.documentEnd(request.format, request.season, count === 0));
        release(true);
        settle.resolve(new Blob(parts, { type }));
    };

    const handOut = (worker) => {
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
            count: Math.min(chunkRows, count - offset),
            first: index === 0,
        });
    };

    const take = (worker, { data }) => {
        if (finished)
            return;
        if (data.error !== undefined) {
            fail(data.error);
            return;
        }
        arrived.set(data.id, data.bytes);
        rowsMade += Math.min(chunkRows, count - data.id * chunkRows);
        while (arrived.has(joined)) {
            batch.push(arrived.get(joined));
            batchBytes += arrived.get(joined).length;
            arrived.delete(joined);
            ++joined;
        }
        if (batchBytes >= batchLimit)
            fold();
        onProgress(rowsMade);
        if (joined === chunks)
            finish();
        else
            handOut(worker);
    };

    if (chunks === 0) {
        finish();
    } else {
        warmWorkers(module);
        workers.push(...idle.splice(0, Math.min(idle.length, chunks)));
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
    }
    return {
        done,
        cancel() {
            if (finished)
                return;
            release(false);
            settle.reject(new DOMException('The class was cancelled', 'AbortError'));
        },
    };
}
