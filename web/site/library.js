// Hoopforge: the library's WebAssembly, compiled once for the page and handed to its workers
// Each worker's instance shares one compiled (and optimised) code.
import loadHoopforge from './hoopforge.js';

export async function compileLibrary() {
    const address = new URL('hoopforge.wasm', import.meta.url);
    try {
        return await WebAssembly.compileStreaming(fetch(address));
    } catch {
        // A server that does not send .wasm as application/wasm.
        return WebAssembly.compile(await (await fetch(address)).arrayBuffer());
    }
}

export function instantiateLibrary(module) {
    return new Promise((resolve, reject) => {
        loadHoopforge({
            instantiateWasm(imports, receive) {
                WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module), reject);
                return {};
            },
        }).then(resolve, reject);
    });
}
