// Hoopforge: a class handed to the browser's download, streamed through the page's service worker for classes/ or saved whole
// The service worker of the addresses under classes/ (class_download.js)
// takes each chunk from the workers in order and hands it to the download as
// it comes, so that the download runs while the class is made and the
// download's own pace holds the workers back; it tells the page when the
// browser has taken the whole file, or refused or cancelled it.
import { holdLock } from './class_files.js';

const downloadScope = 'classes/';
const lockOf = (entry) => `hoopforge class stream ${entry}`;
const answerWait = 10_000; // ms for the service worker to take a class, which it does at once

let downloadService = null;

// The service worker that streams classes to downloads, once it is active;
// null where the browser has none for the page. The page starts it with the
// site's own, so that it is there offline too.
export function startDownloadService() {
    if (!navigator.serviceWorker || !globalThis.ReadableStream)
        return Promise.resolve(null);
    downloadService ??= (async () => {
        const registration = await navigator.serviceWorker.register(new URL('class_download.js', import.meta.url),
            { scope: new URL(downloadScope, import.meta.url).pathname, type: 'module' });
        const worker = registration.installing || registration.waiting || registration.active;
        while (worker.state !== 'activated') {
            if (worker.state === 'redundant')
                throw new Error('the download service did not start');
            await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
        }
        return registration;
    })().catch(() => null);
    return downloadService;
}

export class DownloadError extends Error {}

// Streams a class to a download: returns { ports, written, done, abort }, a
// port for each of `workers` to send its chunks on, written(count) told as
// the download takes chunks, done resolving once the browser has the whole
// file and rejecting with a DownloadError when it refused or cancelled it.
export async function streamToDownload(service, plan, workers, written) {
    const entry = crypto.randomUUID();
    const release = await holdLock(lockOf(entry), 'exclusive'); // the service worker's sign that this tab is gone
    const control = new MessageChannel();
    const ports = workers.map(() => new MessageChannel());
    const frame = document.createElement('iframe');
    let settle;
    const done = new Promise((resolve, reject) => { settle = { resolve, reject }; });
    const end = () => {
        frame.remove();
        control.port1.close();
        release();
    };
    let ready;
    const accepted = new Promise((resolve) => { ready = resolve; });
    control.port1.onmessage = ({ data }) => {
        if (data.ready) {
            ready();
        } else if (data.written !== undefined) {
            written(data.written);
        } else if (data.ended === 'done') {
            end();
            settle.resolve();
        } else if (data.ended !== undefined) {
            end();
            settle.reject(data.ended === 'cancelled'
                ? new DownloadError('The download was cancelled: nothing was saved')
                : new DownloadError(`The download failed: nothing was saved (${data.ended})`));
        }
    };
    const { head, tail, chunks, name, type } = plan;
    service.active.postMessage({
        stream: { entry, head, tail, chunks, name, type, lock: lockOf(entry) },
        control: control.port2,
        ports: ports.map((channel) => channel.port2),
    }, [control.port2, ...ports.map((channel) => channel.port2)]);
    // A service worker stopped or replaced meanwhile never answers: the class fails in words, not "Making…" for good.
    const answered = await Promise.race([accepted.then(() => true),
        new Promise((resolve) => setTimeout(() => resolve(false), answerWait))]);
    if (!answered) {
        end();
        throw new DownloadError('The download could not start: nothing was saved');
    }
    frame.hidden = true;
    // A download shows no page: a page loaded is an answer from elsewhere.
    frame.addEventListener('load', () => {
        end();
        settle.reject(new DownloadError('The download could not start: nothing was saved'));
    });
    frame.src = new URL(downloadScope + encodeURIComponent(entry), import.meta.url).href;
    document.body.append(frame);
    return {
        ports: ports.map((channel) => channel.port1),
        done,
        abort() {
            control.port1.postMessage({ abort: true });
            end();
        },
    };
}

// Hands a whole Blob or file to the download; nothing tells when it has it.
export function saveBlob(blob, name) {
    const address = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = address;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(address), 60_000);
}
