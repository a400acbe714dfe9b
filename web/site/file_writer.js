// Hoopforge: the page's file writer, which joins a class's chunks in order into a file of the private file system or Blobs
// Writes one class's bytes in the document's order. The class's workers send
// their chunks here straight, each on a port of its own, so no chunk passes
// through the page; this worker tells the page how many chunks are written.
// The bytes go to a file of the origin's private file system through a
// synchronous handle (the quickest way a page has to write a file, and only a
// worker may hold one), or, where the page has no such file system, into Blob
// parts of 64 MiB (one Blob a chunk would cost a call a chunk). Where the
// browser lets several handles write one file at once, each worker writes its
// own chunks from its own memory, in parallel, and sends here only their
// sizes: this worker gives each chunk its place in the file as its turn comes.
import { removeOnceClosed } from './file_removal.js';

const blobBatch = 64 << 20;

let sink = null;
let failedSink = null; // the sink of a class that failed, until the page's abort removes its file
let shared = null; // { folder, name } of a file the workers may write themselves
const ports = []; // the class's workers'
const arrived = new Map(); // chunks (bytes, or the size and port of a kept one) that came ahead of their turn
const placed = new Map(); // kept chunks' places, until their worker has written them
let joined = 0; // chunks placed in the file
let onFile = 0; // chunks whose bytes are written
let chunks = Infinity; // how many the class has, and its closing bytes: from the page's first message
let tail = null;

// When the class's steps came to pass here, as times since the epoch, for the page's marks.
const times = {};
const now = () => performance.timeOrigin + performance.now();

async function fileSink(folderName, name) {
    const root = await navigator.storage.getDirectory();
    const folder = await root.getDirectoryHandle(folderName, { create: true });
    const handle = await (await folder.getFileHandle(name, { create: true }))
        .createSyncAccessHandle({ mode: 'readwrite-unsafe' });
    handle.truncate(0);
    let end = 0;
    return {
        shared: handle.mode === 'readwrite-unsafe',
        place(size) {
            end += size;
            return end - size;
        },
        writeAt(bytes, at) {
            if (handle.write(bytes, { at }) !== bytes.length)
                throw new Error('the file took only part of a chunk: the storage is full');
        },
        finish() {
            // Closed unflushed: the download reads it back from the same disk's cache.
            handle.close();
            return null;
        },
        async abort() {
            handle.close();
            // The page has ended the workers; their handles close soon after.
            await removeOnceClosed(folder, name);
        },
    };
}

function blobSink(type) {
    const parts = [];
    let batch = [];
    let batchBytes = 0;
    const fold = () => {
        parts.push(new Blob(batch));
        batch = [];
        batchBytes = 0;
    };
    let end = 0;
    return {
        place(size) {
            end += size;
            return end - size;
        },
        // The chunks come in the document's order, so each goes at the end.
        writeAt(bytes) {
            batch.push(bytes);
            batchBytes += bytes.length;
            if (batchBytes >= blobBatch)
                fold();
        },
        finish() {
            fold();
            return new Blob(parts, { type });
        },
        abort() {},
    };
}

// Stops writing and tells the page; the file stays for the page's abort to remove.
function fail(error) {
    failedSink = sink ?? failedSink;
    sink = null;
    self.postMessage({ error: String((error && error.message) || error) });
}

function take(port, { data }) {
    if (data.error !== undefined) {
        fail(data.error);
    } else if (data.wrote !== undefined) {
        // Once a chunk: a worker taken as stopped may yet write one made again by another.
        if (!placed.delete(data.wrote))
            return;
        ++onFile;
        times['last written by a worker'] = now();
        self.postMessage({ written: onFile });
        finishIfWritten();
    } else if (data.id < joined) {
        // Made again by another worker, the first taken as stopped: a kept
        // chunk not yet written goes where its place is.
        if (!data.bytes && placed.has(data.id))
            port.postMessage({ id: data.id, at: placed.get(data.id) });
    } else if (!arrived.has(data.id)) {
        arrived.set(data.id, data.bytes ? data : { size: data.size, port });
        drain();
    }
}

// Gives each chunk whose turn has come its place, once the file is open: a
// kept chunk's place goes to its worker, which writes it; bytes handed over
// wait to be written here, one a task, so that the places go out meanwhile
// and the workers never wait on this worker's own writing.
function drain() {
    if (sink === null)
        return;
    try {
        while (arrived.has(joined)) {
            const chunk = arrived.get(joined);
            if (chunk.bytes)
                unwritten.push({ bytes: chunk.bytes, at: sink.place(chunk.bytes.length) });
            else {
                placed.set(joined, sink.place(chunk.size));
                chunk.port.postMessage({ id: joined, at: placed.get(joined) });
            }
            arrived.delete(joined);
            ++joined;
            times['last placed'] = now();
        }
        writeSoon();
        finishIfWritten(); // a class of no rows has no chunk to wait for
    } catch (error) {
        fail(error);
    }
}

const unwritten = []; // bytes handed over and placed, in the document's order
const nextTask = new MessageChannel(); // a task after those waiting, with no timer's delay
let writing = false;

function writeSoon() {
    if (!writing && unwritten.length > 0) {
        writing = true;
        nextTask.port2.postMessage(null);
    }
}

nextTask.port1.onmessage = () => {
    writing = false;
    if (sink === null) {
        unwritten.length = 0;
        return;
    }
    const { bytes, at } = unwritten.shift();
    try {
        sink.writeAt(bytes, at);
        ++onFile;
        self.postMessage({ written: onFile });
        finishIfWritten();
    } catch (error) {
        fail(error);
    }
    writeSoon();
};

// Closes the document once every chunk is on file.
function finishIfWritten() {
    if (sink === null || onFile < chunks)
        return;
    times.tail = now();
    sink.writeAt(tail, sink.place(tail.length));
    for (const port of ports)
        port.postMessage({ close: true });
    const finishing = sink;
    sink = null;
    if (shared) {
        // Other handles may read the file while this one closes: the page
        // need not wait, and hears when it may end this worker.
        self.postMessage({ finished: true, blob: null, times, closing: true });
        finishing.finish();
        self.postMessage({ closed: true });
        return;
    }
    const blob = finishing.finish();
    times.closed = now();
    self.postMessage({ finished: true, blob, times });
}

// A { port } a worker, { open: { folder, name } or null for Blobs, type,
// head, tail, chunks } once a class, then perhaps { abort }.
let steps = Promise.resolve(); // the page's messages, one after another

self.onmessage = ({ data }) => {
    if (data.port) {
        ports.push(data.port);
        data.port.onmessage = (event) => take(data.port, event);
        if (shared)
            data.port.postMessage({ file: shared });
    } else
        steps = steps.then(() => step(data));
};

async function step(data) {
    try {
        if (data.head) {
            times.asked = now();
            // The class's workers start at once: their chunks wait here until the file is open.
            let opened = blobSink(data.type);
            let onDisk = false;
            if (data.open) {
                try {
                    opened = await fileSink(data.open.folder, data.open.name);
                    onDisk = true;
                } catch {
                    // A file system the page may not use after all: Blobs, as without one.
                }
            }
            sink = opened;
            times.opened = now();
            if (opened.shared) {
                shared = data.open;
                for (const port of ports)
                    port.postMessage({ file: shared });
            }
            sink.writeAt(data.head, sink.place(data.head.length));
            tail = data.tail;
            chunks = data.chunks;
            self.postMessage({ opened: onDisk ? 'file' : 'blobs' });
            drain();
        } else if (data.abort) {
            const stopped = sink ?? failedSink;
            sink = failedSink = null;
            await stopped?.abort();
            self.postMessage({ aborted: true });
        }
    } catch (error) {
        fail(error);
    }
}
