// Hoopforge: a class made by the page's workers from the library's plan and handed to the browser's download
// The workers make the plan's chunks, each on its own from the seed, and send
// them straight to what joins them in order: the download's service worker,
// which streams them to the download as they come; or, where the browser has
// no service worker for the page, the class's file writer, which writes them
// into a file of the private file system or into Blobs, downloaded whole.
import { ChunkOrder } from './chunk_order.js';
import { classRunning, fillPool, giveBack, lendWorkers } from './class_pool.js';
import { DownloadError, saveBlob, startDownloadService, streamToDownload } from './class_downloads.js';
import { fileSystemUsable, folderName, holdLock, keepUntilNextClass, leftoversRemoved, lockOf, removeClassFile,
    removeLeftovers } from './class_files.js';
import { checkBlobsHold, checkStorageHolds, storageWords } from './class_size.js';

export { startDownloadService };

let spareWriter = null; // a file writer started ahead for the next class, where classes need one

const startWriter = () => new Worker(new URL('file_writer.js', import.meta.url), { type: 'module' });

// Starts the workers before they are needed (when the form is first used),
// so that their start-up is not part of the first class's time.
export function warmWorkers(module) {
    fillPool(module);
    startDownloadService().then((service) => {
        if (!service && !classRunning())
            spareWriter ??= startWriter(); // between classes only: a class's writer is its own
    });
}

const messageOf = (error) => String((error && error.message) || error);

// hoopforge: the library; module: its compiled WebAssembly, for the workers;
// plan: the class as the library planned it. onProgress(rows) as rows are
// made. Resolves once the browser has the whole file; rejects with an Error
// when the class cannot be made, a worker or the writing fails, or the
// download is refused (a DownloadError); cancel() stops it. Whatever way it
// ends, nothing of it stays in the private file system.
export function makeClass(hoopforge, module, plan, onProgress) {
    let workers = [];
    let order = null;
    let settle;
    const done = new Promise((resolve, reject) => { settle = { resolve, reject }; });
    let finished = false;
    let stopSink = () => {}; // ends what takes the chunks, removing any file of the class

    const finish = (error) => {
        if (finished)
            return;
        finished = true;
        order?.stop();
        giveBack(workers, !error);
        if (error) {
            spareWriter?.terminate();
            spareWriter = null;
            stopSink();
            settle.reject(error);
        } else {
            settle.resolve();
        }
    };
    const fail = (message) => finish(new Error(message));

    let rowsMade = 0;
    let making = 0; // ms the workers spent making rows, for the page's marks
    const take = (worker, { data }) => {
        if (finished)
            return;
        if (data.error !== undefined) {
            fail(data.error);
            return;
        }
        if (rowsMade === 0)
            performance.mark('hoopforge class first chunk made');
        rowsMade += order.tookChunk(worker, data.made);
        making += data.making;
        if (rowsMade === plan.count)
            performance.mark('hoopforge class rows made', { detail: { making, workers: workers.length } });
        onProgress(rowsMade);
    };

    // The workers, each with its port to what takes its chunks, making chunks in order.
    const startWorkers = (ports) => {
        order = new ChunkOrder(plan, {
            ask: (worker, index) => worker.postMessage({ chunk: index }),
            dropped: (worker) => {
                worker.terminate();
                workers = workers.filter((w) => w !== worker);
            },
            failed: fail,
        });
        for (const [i, worker] of workers.entries()) {
            worker.postMessage({ port: ports[i], plan }, [ports[i]]);
            worker.onmessage = (event) => take(worker, event);
            worker.onerror = (event) => {
                event.preventDefault();
                fail(event.message || 'a worker stopped');
            };
            worker.onmessageerror = () => fail('a worker sent a message that could not be read');
        }
        for (const worker of workers)
            order.add(worker);
    };

    // Streamed to the download as it is made.
    const streamed = async (service) => {
        const stream = await streamToDownload(service, plan, workers, (written) => order?.wrote(written));
        stopSink = () => stream.abort();
        stream.done.then(() => {
            performance.mark('hoopforge class downloaded');
            finish();
        }, (error) => finish(error));
        if (finished) {
            stream.abort();
            return;
        }
        performance.mark('hoopforge class file open');
        startWorkers(stream.ports);
    };

    // Written whole by the class's file writer, then downloaded: into a file
    // of its own, under its lock, where the page has a private file system,
    // or else Blobs; each must hold the class, as foreseen before a row is made.
    const written = async () => {
        const onDisk = await fileSystemUsable();
        if (onDisk)
            await checkStorageHolds(hoopforge, plan);
        else
            checkBlobsHold(hoopforge, plan);
        if (finished)
            return;
        const writer = spareWriter ?? startWriter();
        spareWriter = null;
        let entry = null;
        let releaseFile = () => {};
        stopSink = () => {
            // The writer closes and removes the file; then the lock may go.
            writer.onmessage = ({ data }) => {
                if (data.aborted || data.error !== undefined) {
                    writer.terminate();
                    if (entry && data.error !== undefined)
                        removeClassFile(entry).catch(() => {});
                    releaseFile();
                }
            };
            writer.postMessage({ abort: true });
        };
        writer.onerror = (event) => {
            event.preventDefault();
            fail(`the file could not be written: ${event.message || 'its writer stopped'}`);
        };
        writer.onmessage = ({ data }) => {
            if (finished)
                return;
            if (data.error !== undefined) {
                fail(`the file could not be written: ${storageWords(data.error)}`);
            } else if (data.opened !== undefined) {
                performance.mark('hoopforge class file open');
                if (data.opened === 'blobs' && entry !== null) {
                    // The file system refused the file after all: the Blobs must hold the class.
                    releaseFile();
                    entry = null;
                    try {
                        checkBlobsHold(hoopforge, plan);
                    } catch (error) {
                        fail(error.message);
                    }
                }
            } else if (data.written !== undefined) {
                order.wrote(data.written);
            } else if (data.finished) {
                performance.mark('hoopforge class written');
                for (const [step, at] of Object.entries(data.times))
                    performance.mark(`hoopforge class writer ${step}`, { startTime: at - performance.timeOrigin });
                if (data.closing)
                    writer.onmessage = ({ data: { closed } }) => closed && writer.terminate();
                else
                    writer.terminate();
                stopSink = () => {
                    if (entry)
                        removeClassFile(entry).then(releaseFile, releaseFile);
                };
                deliver(data.blob, entry, releaseFile).then(() => {
                    performance.mark('hoopforge class downloaded');
                    finish();
                }, (error) => fail(messageOf(error)));
            }
        };
        const ports = workers.map(() => {
            const { port1, port2 } = new MessageChannel();
            writer.postMessage({ port: port2 }, [port2]);
            return port1;
        });
        startWorkers(ports);
        // Beside the file's opening: the leftovers are other tabs' files, not under this one's lock.
        const cleared = leftoversRemoved.then(removeLeftovers).catch(() => {});
        if (onDisk) {
            entry = crypto.randomUUID() + plan.name.slice(plan.name.lastIndexOf('.'));
            const release = await holdLock(lockOf(entry));
            if (finished) {
                release();
                return;
            }
            releaseFile = release;
        }
        writer.postMessage({ open: entry && { folder: folderName, name: entry }, type: plan.type, chunks: plan.chunks,
            head: plan.head, tail: plan.tail });
        await cleared;
    };

    const deliver = async (blob, entry, releaseFile) => {
        if (blob) {
            // Blobs past what the browser holds cannot be read back: say so, not "Made".
            try {
                await blob.slice(-1).arrayBuffer();
            } catch {
                throw new Error('this browser could not hold the class without its private file system');
            }
            saveBlob(blob, plan.name);
            return;
        }
        // The file downloads as it lies and stays until this tab's next
        // class, or the next visit, removes it: nothing tells when the
        // download has it.
        const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle(folderName);
        const made = await (await folder.getFileHandle(entry)).getFile();
        saveBlob(made.slice(0, made.size, plan.type), plan.name);
        keepUntilNextClass(releaseFile);
    };

    const begin = async () => {
        performance.mark('hoopforge class begun');
        workers = lendWorkers(module, plan.chunks);
        const service = await startDownloadService();
        if (finished)
            return;
        await (service ? streamed(service) : written());
    };
    begin().catch((error) => (error instanceof DownloadError ? finish(error) : fail(messageOf(error))));
    return {
        done,
        cancel() {
            finish(new DOMException('The class was cancelled', 'AbortError'));
        },
    };
}
