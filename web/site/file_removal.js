// Hoopforge: a file of the origin's private file system removed once its handles let go
// Removes a file of the origin's private file system that a handle may
// still hold for a while: a writer's of a tab just closed or reloaded, or a
// worker's closing at the end of a class, which keeps the file from going
// until then. Tried again for a while; rejects with the last refusal.
const closingWait = 50; // ms between tries
const closingTries = 40;

export async function removeOnceClosed(folder, name) {
    for (let tries = 0; ; ++tries) {
        try {
            await folder.removeEntry(name);
            return;
        } catch (error) {
            if (error.name !== 'NoModificationAllowedError' || tries === closingTries)
                throw error;
        }
        await new Promise((resolve) => setTimeout(resolve, closingWait));
    }
}
