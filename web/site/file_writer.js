// Writes a class's bytes, in the order they come, to a file of the origin's
// private file system through a synchronous handle, the quickest way a page
// has to write a file (only a worker may hold one). Each message is answered
// once it is done, so the page knows how far the writing is.
let handle = null;
let at = 0;

self.onmessage = async ({ data }) => {
    try {
        if (data.open !== undefined) {
            const root = await navigator.storage.getDirectory();
            const folder = await root.getDirectoryHandle('classes', { create: true });
            // Each class replaces the one before.
            for await (const old of folder.keys())
                await folder.removeEntry(old).catch(() => {});
            const file = await folder.getFileHandle(data.open, { create: true });
            handle = await file.createSyncAccessHandle();
            handle.truncate(0);
            at = 0;
        } else if (data.bytes !== undefined) {
            at += handle.write(data.bytes, { at });
        } else if (data.close) {
            handle.flush();
            handle.close();
            handle = null;
        }
        self.postMessage({ done: true });
    } catch (error) {
        self.postMessage({ error: String((error && error.message) || error) });
    }
};
