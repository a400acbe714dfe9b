// Hoopforge: the page's own pool of Web Workers that make a class's rows
// The page cannot use the library's runner, which makes rows on threads: a
// plain static host serves no headers for cross-origin isolation, so the
// page's WebAssembly has no threads. Its workers are Web Workers, each with
// its own instance of the library, compiled once by the page. They start
// before they are needed and outlive a class, so the next starts at once;
// Cancel and a failure end them.
const idle = [];
let lent = 0; // workers the class being made holds; one class runs at a time

const poolSize = () => Math.max(1, Math.min(navigator.hardwareConcurrency || 4, 8));

function startWorker(module) {
    const worker = new Worker(new URL('class_worker.js', import.meta.url), { type: 'module' });
    worker.postMessage({ module });
    return worker;
}

// Starts the workers that the pool lacks.
export function fillPool(module) {
    while (idle.length + lent < poolSize())
        idle.push(startWorker(module));
}

export const classRunning = () => lent > 0;

// The workers for a class of `chunks` chunks, at most one a chunk.
export function lendWorkers(module, chunks) {
    fillPool(module);
    const workers = idle.splice(0, Math.max(1, chunks));
    lent = workers.length;
    return workers;
}

// The class's workers back: to wait for the next class, or ended (with those
// idle too, which may fail the same way).
export function giveBack(workers, keep) {
    lent = 0;
    for (const worker of workers) {
        worker.onmessage = worker.onerror = worker.onmessageerror = null;
        if (keep)
            idle.push(worker);
        else
            worker.terminate();
    }
    if (!keep) {
        for (const worker of idle.splice(0))
            worker.terminate();
    }
}
