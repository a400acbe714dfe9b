// Hoopforge: the page's class files in the origin's private file system, each kept by a Web Lock, and those left over
// A tab's class files lie in one folder, each under a name of its own, each
// kept by a Web Lock of its own while a tab writes it or a download reads it.
// A tab closed or reloaded mid-class leaves its file unlocked: the next class
// or visit removes it.
import { removeOnceClosed } from './file_removal.js';

export const folderName = 'classes';
export const lockOf = (entry) => `hoopforge class file ${entry}`;

let fileSystem = null;

// Whether the origin's private file system answers: a browser may have one
// and refuse it to the page (a private window, say).
export function fileSystemUsable() {
    fileSystem ??= navigator.storage?.getDirectory && crypto.randomUUID
        ? navigator.storage.getDirectory().then(() => true, () => false) : Promise.resolve(false);
    return fileSystem;
}

// Resolves with the release of a hold on a lock (shared unless told), once held.
export function holdLock(name, mode = 'shared') {
    if (!navigator.locks)
        return Promise.resolve(() => {});
    return new Promise((held) => {
        navigator.locks.request(name, { mode }, () => new Promise((release) => held(release)));
    });
}

let keptFile = () => {}; // releases the file of this tab's last download where no service worker read it

// Keeps a downloaded file until this tab's next class: where no service
// worker reads it, nothing tells when the download has it.
export function keepUntilNextClass(release) {
    keptFile = release;
}

// Removes every class file that no tab writes and no download reads. Where
// there are no Web Locks, nothing tells a live writer from a dead one, so
// nothing goes.
export async function removeLeftovers() {
    keptFile();
    keptFile = () => {};
    if (!navigator.storage?.getDirectory || !navigator.locks)
        return;
    let folder;
    try {
        folder = await (await navigator.storage.getDirectory()).getDirectoryHandle(folderName);
    } catch {
        return; // none made yet
    }
    const names = [];
    for await (const name of folder.keys())
        names.push(name);
    for (const name of names) {
        await navigator.locks.request(lockOf(name), { ifAvailable: true },
            (lock) => lock && removeOnceClosed(folder, name).catch(() => {}));
    }
}

// The visit after a tab that stopped mid-class starts by clearing up after it.
export const leftoversRemoved = removeLeftovers().catch(() => {});

// Removes this tab's file of a class that failed, once its writer let it go.
export async function removeClassFile(entry) {
    try {
        const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle(folderName);
        await removeOnceClosed(folder, entry);
    } catch (error) {
        if (error.name !== 'NotFoundError')
            throw error;
    }
}
