// Hoopforge: a draft class made from the form
// Checked by the library, its preview, its progress, Cancel, and what was
// made or why nothing was.
import { makeClass, warmWorkers } from './class_maker.js';
import { previewRows, showPreview } from './class_preview.js';
import { classStatus, formatOf, inputs, keepLink, showProblems, values } from './class_form.js';

const $ = (id) => document.getElementById(id);
const making = $('making');
const progress = $('progress');
const progressText = $('progress-text');
const makeButton = $('make');
const preview = $('preview');
const nextStep = $('next-step');
let current = null;

// A seed of 64 random bits as decimal text.
function randomSeed() {
    const words = crypto.getRandomValues(new Uint32Array(2));
    return ((BigInt(words[0]) << 32n) | BigInt(words[1])).toString();
}

function setMaking(on) {
    making.hidden = !on;
    makeButton.disabled = on;
}

function showClassPreview(hoopforge, request, name) {
    const rows = Math.min(previewRows, request.count);
    const text = new TextDecoder().decode(hoopforge.documentRows('jsonl', request.season, request.seed, request.start, rows, true));
    $('preview-heading').textContent = `${name}: ${request.count} rows, seed ${request.seed}`
        + (rows < request.count ? `; the first ${rows} of them` : '');
    const gameColumns = hoopforge.gameColumns(request.format, request.season, request.seed, request.start, rows);
    showPreview($('preview-table'), text, request.start, gameColumns);
    preview.hidden = false;
}

export async function makeFromForm(hoopforge, compiled) {
    if (current)
        return;
    const form = values();
    const problems = hoopforge.checkForm(form.count, form.seed, form.start, form.season, form.format);
    if (!showProblems(problems)) {
        classStatus.textContent = 'Nothing was made: see the messages beside the fields.';
        return;
    }
    if (form.seed === '') {
        form.seed = randomSeed();
        inputs.seed.value = form.seed;
    }
    keepLink();
    const format = formatOf(form.format);
    const count = Number(form.count);
    const name = `hoopforge-${form.seed}-${form.start}-${form.count}.${format.extension}`;
    const request = { format: form.format, season: Number(form.season), seed: form.seed, start: form.start, count };

    progress.max = Math.max(count, 1);
    progress.value = 0;
    progressText.textContent = `0 of ${count} rows`;
    classStatus.textContent = `Making ${name} (seed ${form.seed})…`;
    nextStep.hidden = true;
    showClassPreview(hoopforge, request, name);
    setMaking(true);
    const file = { name, type: format.mediaType };
    current = makeClass(hoopforge, compiled, request, file, (rows) => {
        progress.value = rows;
        progressText.textContent = `${rows} of ${count} rows`;
    });
    try {
        await current.done; // the download has it
        classStatus.textContent = `Made ${name}: ${count} rows, seed ${form.seed}.`;
        if (form.format === 'bbgm') {
            nextStep.textContent = `Next, in Basketball GM: in your league, Draft → Draft Scouting; press Import above any of the `
                + `upcoming classes and choose ${name}. The class takes that column's draft year.`;
            nextStep.hidden = false;
        }
    } catch (error) {
        preview.hidden = true;
        if (error.name === 'AbortError')
            classStatus.textContent = 'Cancelled: nothing was downloaded.';
        else
            classStatus.textContent = `The class could not be made (${error.message}). Nothing was downloaded; the form is ready again.`;
    } finally {
        current = null;
        setMaking(false);
    }
}

// Cancel, and the workers started once the form is first used.
export function listenWhileMaking(compiled) {
    $('cancel').addEventListener('click', () => current?.cancel());
    $('classform').addEventListener('focusin', () => warmWorkers(compiled));
}
