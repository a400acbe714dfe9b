// Hoopforge: the service worker for classes/, which streams a class being made to the browser's download
// A tab hands it a class: the class's head and tail, how many chunks, the
// download's name and type, a port from each worker that makes chunks, a port
// to tell the tab how the download goes, and a lock the tab holds while it
// makes the class. The tab then asks for classes/<entry>, which this answers
// with the class as a download: the head, each chunk as its turn comes (those
// that come early wait here; the tab hands out no more than its chunks in
// flight), the tail. Only this worker sees how far the download has read.
const classes = new Map(); // entry → the class's stream, until its download asks

// The browser tells a refused download (a folder it cannot write, a full
// disk) only by cancelling the stream, which it can do only while the stream
// is open; it takes some hundreds of KiB before it has decided where the file
// goes. So the stream closes only once the download has read every byte and
// had a moment to refuse the last, and not before the browser has had time
// to decide.
const lastByteWait = 25; // ms after the last byte is read
const decisionWait = 250; // ms after the download began
const pieceBytes = 64 << 10; // the download takes a stream of pieces of this size quickest (bench/README.md)

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('message', (event) => {
    const { stream, control, ports } = event.data;
    if (!stream)
        return;
    // The worker lives until the download has ended and the tab has heard so.
    event.waitUntil(new Promise((ended) => classes.set(stream.entry, classStream(stream, control, ports, ended))));
    control.postMessage({ ready: true });
});

function classStream({ entry, head, tail, chunks, name, type, lock }, control, ports, ended) {
    const arrived = new Map(); // chunks that came ahead of their turn
    let next = 0; // the chunk whose turn it is
    let wake = () => {};
    let over = false;
    let controller = null;
    let began = 0;
    const finish = (state, error) => {
        if (over)
            return;
        over = true;
        classes.delete(entry);
        arrived.clear();
        for (const port of ports)
            port.close();
        if (error)
            controller?.error(error);
        control.postMessage({ ended: state });
        control.close();
        wake();
        ended();
    };
    const take = ({ data }) => {
        if (!over && data.bytes && data.id >= next && !arrived.has(data.id)) {
            arrived.set(data.id, data.bytes);
            wake();
        }
    };
    for (const port of ports)
        port.onmessage = take;
    control.onmessage = ({ data }) => data.abort && finish('stopped', new Error('the class was stopped'));
    // The tab's lock comes free when it has gone (closed, reloaded) or is done.
    navigator.locks.request(lock, () => finish('stopped', new Error('the page that made the class has gone')));

    const enqueue = (bytes) => {
        for (let at = 0; at < bytes.length; at += pieceBytes)
            controller.enqueue(bytes.subarray(at, at + pieceBytes));
    };
    let headSent = false;
    let tailSent = false;
    const body = new ReadableStream({
        start(c) {
            controller = c;
        },
        async pull() {
            if (!headSent) {
                headSent = true;
                began = performance.now();
                if (head.length > 0) {
                    enqueue(head);
                    return;
                }
            }
            while (!over && next < chunks && !arrived.has(next))
                await new Promise((resolve) => { wake = resolve; });
            if (over)
                return;
            if (next < chunks) {
                const bytes = arrived.get(next);
                arrived.delete(next);
                ++next;
                enqueue(bytes);
                control.postMessage({ written: next });
                return;
            }
            if (!tailSent) {
                tailSent = true;
                if (tail.length > 0) {
                    enqueue(tail);
                    return;
                }
            }
            const wait = Math.max(lastByteWait, decisionWait - (performance.now() - began));
            await new Promise((resolve) => setTimeout(resolve, wait));
            if (over)
                return;
            controller.close();
            finish('done');
        },
        cancel() {
            finish('cancelled');
        },
    }, { highWaterMark: 0 });
    return {
        response: () => new Response(body, {
            headers: {
                'Content-Type': type,
                'Content-Disposition': `attachment; filename="${name.replace(/["\\\r\n]/g, '_')}"`,
            },
        }),
    };
}

self.addEventListener('fetch', (event) => {
    const address = new URL(event.request.url);
    const entry = decodeURIComponent(address.pathname.split('/').pop());
    if (event.request.method !== 'GET' || !classes.has(entry))
        return;
    const made = classes.get(entry);
    classes.delete(entry);
    event.respondWith(made.response());
});
