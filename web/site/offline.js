// Hoopforge: the site kept for offline use by its service worker, and a new
// version offered when one is served.
import { startDownloadService } from './class_maker.js';

export async function keepForOffline() {
    if (!navigator.serviceWorker)
        return;
    const registration = await navigator.serviceWorker.register('sw.js');
    startDownloadService();
    let takingOver = false;
    const offer = (worker) => {
        document.getElementById('update').hidden = false;
        document.getElementById('reload').onclick = () => {
            takingOver = true;
            worker.postMessage('take over');
        };
    };
    navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (takingOver)
            location.reload();
    });
    if (registration.waiting && navigator.serviceWorker.controller)
        offer(registration.waiting);
    registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => {
            if (worker.state === 'installed' && navigator.serviceWorker.controller)
                offer(worker);
        });
    });
}
