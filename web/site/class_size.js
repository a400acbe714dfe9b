// Hoopforge: a class's size foreseen from its first rows, and a class refused before any work where the page cannot hold it
const sampleRows = 1024;
// What the page holds in Blobs where it has no private file system (Chromium
// holds some hundreds of MiB of them).
const blobMost = 256 * 2 ** 20;

const megabytes = (bytes) => `${Math.ceil(bytes / 1e6)} MB`;

// The class's bytes, foreseen from its first rows.
function foreseen(hoopforge, plan) {
    const sample = Math.min(plan.count, sampleRows);
    if (sample === 0)
        return plan.head.length + plan.tail.length;
    const rows = hoopforge.documentRows(plan.format, plan.season, plan.seed, plan.start, sample, true).length;
    return plan.head.length + rows / sample * plan.count + plan.tail.length;
}

const refusal = (size, why, plan) => new Error(`this class would take about ${megabytes(size)}, and ${why}. `
    + `Make it with hoopforge-cli: ${plan.command} (or in shards, as its manual shows)`);

// Throws, in words with the tool's command, where the class is larger than
// the Blobs can hold.
export function checkBlobsHold(hoopforge, plan) {
    const size = foreseen(hoopforge, plan);
    if (size > blobMost)
        throw refusal(size, `without its private file system this browser holds at most ${megabytes(blobMost)} for the page`, plan);
}

// Throws, so, where the class is larger than the origin's free storage.
export async function checkStorageHolds(hoopforge, plan) {
    const { quota, usage = 0 } = await navigator.storage.estimate?.() ?? {};
    if (quota === undefined)
        return;
    const size = foreseen(hoopforge, plan);
    const free = Math.max(0, quota - usage);
    if (size > free)
        throw refusal(size, `this browser has ${megabytes(free)} of storage free for the page`, plan);
}

// The words for a write the storage refused: the browser's own say little.
export function storageWords(message) {
    return /quota|space|full|took only part/i.test(message)
        ? `the browser's storage for the page is full (${message})` : message;
}
