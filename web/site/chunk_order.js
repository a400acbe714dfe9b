// Hoopforge: a class's chunks handed to the page's workers in order of start, held back while the writing catches up
// Each worker holds two chunks, so that it has the next at hand as it
// finishes one; no chunk is handed out more than the plan's chunks in flight
// ahead of those written. A worker that holds a chunk and says nothing for
// longer than any chunk takes (its script ended, say) is taken as stopped:
// its chunks go to the others, and with none left the class fails in words.
const heldMost = 2;
const silenceMost = 5000; // ms; a chunk takes some milliseconds, a worker's start well under a second

export class ChunkOrder {
    // ask(worker, index): hand a chunk over; dropped(worker): a worker was
    // taken as stopped; failed(message).
    constructor(plan, { ask, dropped, failed }) {
        this.plan = plan;
        this.ask = ask;
        this.dropped = dropped;
        this.failed = failed;
        this.next = 0; // the next chunk never handed out
        this.written = 0;
        this.again = []; // chunks of workers taken as stopped, to hand out first
        this.made = new Set();
        this.held = new Map(); // worker → { chunks: Set, heard: time }
        this.watch = setInterval(() => this.look(), 1000);
    }

    add(worker) {
        this.held.set(worker, { chunks: new Set(), heard: performance.now() });
        this.handOut(worker);
    }

    handOut(worker) {
        const holding = this.held.get(worker);
        while (holding && holding.chunks.size < heldMost) {
            let index;
            if (this.again.length > 0)
                index = this.again.shift();
            else if (this.next < this.plan.chunks && this.next - this.written < this.plan.inFlight)
                index = this.next++;
            else
                return;
            if (holding.chunks.size === 0)
                holding.heard = performance.now();
            holding.chunks.add(index);
            this.ask(worker, index);
        }
    }

    // A chunk made: the rows it adds, or 0 where another worker made it first.
    tookChunk(worker, index) {
        const holding = this.held.get(worker);
        if (holding) {
            holding.chunks.delete(index);
            holding.heard = performance.now();
            this.handOut(worker);
        }
        if (this.made.has(index))
            return 0;
        this.made.add(index);
        return Math.min(this.plan.chunkRows, this.plan.count - index * this.plan.chunkRows);
    }

    // Chunks written in order, or taken by the download: room for more.
    wrote(count) {
        this.written = count;
        for (const worker of this.held.keys())
            this.handOut(worker);
    }

    look() {
        const now = performance.now();
        for (const [worker, holding] of this.held) {
            if (holding.chunks.size === 0 || now - holding.heard < silenceMost)
                continue;
            this.held.delete(worker);
            this.again.push(...[...holding.chunks].filter((index) => !this.made.has(index)));
            this.dropped(worker);
        }
        if (this.held.size === 0 && this.made.size < this.plan.chunks) {
            this.failed('its workers stopped making rows');
            return;
        }
        for (const worker of this.held.keys())
            this.handOut(worker);
    }

    stop() {
        clearInterval(this.watch);
    }
}
