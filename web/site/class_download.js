// A service worker for the addresses under classes/: it serves a class's file
// from the origin's private file system as a download, and removes the file
// once the download has read it all, or has stopped. Only it sees how far the
// download has read. The address says everything: the file's name in the
// folder, and in its query the folder, the download's name and type, the lock
// that keeps the file while it is read and the channel that hears the end.
import { removeOnceClosed } from './file_removal.js';

const pieceBytes = 4 << 20;
const piecesAhead = 4;

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
    const address = new URL(event.request.url);
    const asked = Object.fromEntries(address.searchParams);
    if (event.request.method !== 'GET' || !asked.folder || !asked.lock || !asked.channel)
        return;
    let ended;
    // The worker lives until the file has gone and the page has heard so.
    event.waitUntil(new Promise((resolve) => { ended = resolve; }));
    event.respondWith(serve(decodeURIComponent(address.pathname.split('/').pop()), asked, ended));
});

async function serve(entry, { folder: folderName, name = entry, type = 'application/octet-stream', lock, channel }, ended) {
    const tell = (state) => {
        const heard = new BroadcastChannel(channel);
        heard.postMessage({ entry, state });
        heard.close();
        ended();
    };
    let folder;
    let file;
    try {
        folder = await (await navigator.storage.getDirectory()).getDirectoryHandle(folderName);
        file = await (await folder.getFileHandle(entry)).getFile();
    } catch {
        tell('missing');
        return new Response('No such class file', { status: 404 });
    }
    // Shared, as the page's hold on it: a page that cleans up takes it alone.
    let release;
    await new Promise((held) => {
        navigator.locks.request(lock, { mode: 'shared' }, () => {
            held();
            return new Promise((resolve) => { release = resolve; });
        });
    });
    let at = 0;
    let over = false;
    const end = async (state) => {
        if (over)
            return;
        over = true;
        await removeOnceClosed(folder, entry).catch(() => {});
        release();
        tell(state);
    };
    // Pieces of some MiB, a few read ahead: the file's own stream reads it in
    // pieces small enough that the download waits on each.
    const body = new ReadableStream({
        async pull(controller) {
            try {
                if (at >= file.size) {
                    controller.close();
                    await end('done');
                    return;
                }
                const piece = new Uint8Array(await file.slice(at, at + pieceBytes).arrayBuffer());
                at += piece.length;
                controller.enqueue(piece);
            } catch (error) {
                controller.error(error);
                await end('failed');
            }
        },
        async cancel() {
            await end('cancelled');
        },
    }, { highWaterMark: piecesAhead });
    return new Response(body, {
        headers: {
            'Content-Type': type,
            'Content-Length': String(file.size),
            'Content-Disposition': `attachment; filename="${name.replace(/["\\\r\n]/g, '_')}"`,
        },
    });
}
