// Makes chunks of a class's rows with the library: first a message with the
// page's compiled library, then one message a chunk.
import { instantiateLibrary } from './library.js';

let library = null;

self.onmessage = async ({ data }) => {
    if (data.module) {
        library = instantiateLibrary(data.module);
        return;
    }
    try {
        const hoopforge = await library;
        const bytes = hoopforge.documentRows(data.format, data.season, data.seed, data.start, data.count, data.first);
        self.postMessage({ id: data.id, bytes }, [bytes.buffer]);
    } catch (error) {
        self.postMessage({ id: data.id, error: String((error && error.message) || error) });
    }
};
