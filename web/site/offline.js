// Hoopforge: the site kept for offline use by its service worker, and a new version offered when one is served
import { startDownloadService } from './class_maker.js';

// A tab runs the build it loaded until it loads again (the service worker
// answers it from that build's files): a new build that another tab let take
// over is offered here too, and Reload loads it.
export async function keepForOffline() {
    if (!navigator.serviceWorker)
        return;
    const registration = await navigator.serviceWorker.register('sw.js');
    startDownloadService();
    let takingOver = false;
    let controlled = navigator.serviceWorker.controller !== null;
    const offer = (worker) => {
        document.getElementById('update').hidden = false;
        document.getElementById('reload').onclick = () => {
            takingOver = true;
            if (worker.state === 'activated')
                location.reload();
            else
                worker.postMessage('take over');
        };
    };
    navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (takingOver)
            location.reload();
        else if (controlled)
            offer(navigator.serviceWorker.controller);
        controlled = true; // a first visit's tab, once the site's worker claims it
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
