// Makes a class in Web Workers: its rows in chunks, handed out in order of
// start, each worker making any chunk on its own from the seed; the chunks
// are joined in order between the document's opening and closing, as Blob
// parts, never as one string.
const chunkRows = 8192;

export function workerCount(rows) {
    const cores = navigator.hardwareConcurrency || 4;
    return Math.max(1, Math.min(cores, 8, Math.ceil(rows / chunkRows)));
}

// request: { format, season, seed, start, count } with seed and start as
// decimal texts. onProgress(rows) as rows arrive. Resolves with the Blob;
// rejects with an Error when a worker fails; cancel() stops it all.
export function makeClass(hoopforge, request, type, onProgress) {
    const count = Number(request.count);
    const first = BigInt(request.start);
    const chunks = Math.ceil(count / chunkRows);
    const workers = [];
    let settle;
    const done = new Promise((resolve, reject) => { settle = { resolve, reject }; });
    let finished = false;

    const stop = () => {
        finished = true;
        for (const worker of workers)
            worker.terminate();
    };
    const fail = (message) => {
        if (finished)
            return;
        stop();
        settle.reject(new Error(message));
    };

    const parts = [hoopforge.documentBegin(request.format, request.season)];
    const arrived = new Map(); // chunks made ahead of their turn
    let joined = 0;
    let handedOut = 0;
    let rowsMade = 0;

    const finish = () => {
        parts.push(hoopforge.documentEnd(request.format, request.season, count === 0));
        stop();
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
        // A part of its own in the browser's blob storage, so the bytes
        // need not stay in this page's memory.
        arrived.set(data.id, new Blob([data.bytes]));
        rowsMade += Math.min(chunkRows, count - data.id * chunkRows);
        while (arrived.has(joined)) {
            parts.push(arrived.get(joined));
            arrived.delete(joined);
            ++joined;
        }
        onProgress(rowsMade);
        if (joined === chunks)
            finish();
        else
            handOut(worker);
    };

    if (chunks === 0) {
        finish();
    } else {
        for (let i = 0; i < workerCount(count); ++i) {
            const worker = new Worker(new URL('class_worker.js', import.meta.url), { type: 'module' });
            worker.onmessage = (event) => take(worker, event);
            worker.onerror = (event) => {
                event.preventDefault();
                fail(event.message || 'a worker stopped');
            };
            worker.onmessageerror = () => fail('a worker sent a chunk that could not be read');
            workers.push(worker);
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
            stop();
            settle.reject(new DOMException('The class was cancelled', 'AbortError'));
        },
    };
}
