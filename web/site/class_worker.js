// Makes chunks of a class's rows with the library, one message a chunk.
import loadHoopforge from './hoopforge.js';

const library = loadHoopforge();

self.onmessage = async ({ data }) => {
    try {
        const hoopforge = await library;
        const bytes = hoopforge.documentRows(data.format, data.season, data.seed, data.start, data.count, data.first);
        self.postMessage({ id: data.id, bytes }, [bytes.buffer]);
    } catch (error) {
        self.postMessage({ id: data.id, error: String((error && error.message) || error) });
    }
};
