// Hoopforge: a worker of the page's pool, making chunks of a class's rows with the library
// First a message with the page's compiled library, then, for each class, its
// plan and the port of what takes its chunks in order (the download's service
// worker, or the class's file writer), then one message a chunk. The page
// hears only that a chunk is made. Where the writer's file lets several
// handles write it at once, this worker
// opens one of its own, keeps each chunk in the library's memory, tells the
// writer its size and writes it from there at the place the writer gives;
// elsewhere it hands the chunk's bytes over to the writer, copied once.
import { instantiateLibrary } from './library.js';

let library = null;
let plan = null; // the class's, as the library made it
let writer = null;
let file = null; // this worker's handle on the class's file, once open
let steps = Promise.resolve(); // the writer's messages, one after another: a close waits for the open

// The writer's messages: the file to open, where a chunk goes, and the
// class's end, when the handle must close so the file can go.
async function fromWriter({ data }) {
    try {
        if (data.file) {
            const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle(data.file.folder);
            const handle = await (await folder.getFileHandle(data.file.name)).createSyncAccessHandle({ mode: 'readwrite-unsafe' });
            if (handle.mode === 'readwrite-unsafe')
                file = handle;
            else
                handle.close();
        } else if (data.at !== undefined) {
            const hoopforge = await library;
            const bytes = hoopforge.keptRowsView(data.id);
            if (file.write(bytes, { at: data.at }) !== bytes.length)
                throw new Error('the file took only part of a chunk: the storage is full');
            hoopforge.dropRows(data.id);
            writer.postMessage({ wrote: data.id });
        } else if (data.close) {
            file?.close();
            file = null;
        }
    } catch (error) {
        // A handle refused leaves this worker handing its chunks over.
        if (data.at !== undefined)
            writer.postMessage({ error: String((error && error.message) || error) });
    }
}

self.onmessage = async ({ data }) => {
    if (data.module) {
        library = instantiateLibrary(data.module);
        return;
    }
    if (data.port) {
        plan = data.plan;
        writer?.close();
        file?.close();
        file = null;
        writer = data.port;
        writer.onmessage = (event) => { steps = steps.then(() => fromWriter(event)); };
        return;
    }
    try {
        const hoopforge = await library;
        const begun = performance.now();
        if (file) {
            const size = hoopforge.keepChunk(plan, data.chunk);
            writer.postMessage({ id: data.chunk, size });
        } else {
            const bytes = hoopforge.chunkBytes(plan, data.chunk);
            writer.postMessage({ id: data.chunk, bytes }, [bytes.buffer]);
        }
        self.postMessage({ made: data.chunk, making: performance.now() - begun });
    } catch (error) {
        self.postMessage({ id: data.chunk, error: String((error && error.message) || error) });
    }
};
