// Hoopforge: a draft class made from the form
// Checked by the library, its preview, its progress, Cancel, and what was
// made or why nothing was.
import { DownloadError } from './class_downloads.js';
import { makeClass, warmWorkers } from './class_maker.js';
import { previewRows, showPreview } from './class_preview.js';
import { classStatus, inputs, keepLink, showProblems, values } from './class_form.js';

const $ = (id) => document.getElementById(id);
const making = $('making');
const progress = $('progress');
const progressText = $('progress-text');
const makeButton = $('make');
const preview = $('preview');
const nextStep = $('next-step');
let current = null;

function setMaking(on) {
    making.hidden = !on;
    makeButton.disabled = on;
}

function showClassPreview(hoopforge, plan) {
    const rows = Math.min(previewRows, plan.count);
    const text = new TextDecoder().decode(hoopforge.documentRows('jsonl', plan.season, plan.seed, plan.start, rows, true));
    $('preview-heading').textContent = `${plan.name}: ${plan.count} rows, seed ${plan.seed}`
        + (rows < plan.count ? `; the first ${rows} of them` : '');
    const gameColumns = hoopforge.gameColumns(plan.format, plan.season, plan.seed, plan.start, rows);
    showPreview($('preview-table'), text, plan.start, gameColumns);
    preview.hidden = false;
}

export async function makeFromForm(hoopforge, compiled) {
    if (current)
        return;
    const form = values();
    // Checked and seeded by the library, once: the plan the workers make.
    const { problems, plan } = hoopforge.planClass(form.count, form.seed, form.start, form.season, form.format);
    if (!showProblems(problems) || !plan) {
        classStatus.textContent = 'Nothing was made: see the messages beside the fields.';
        return;
    }
    inputs.seed.value = plan.seed;
    keepLink();
    const { count, name } = plan;

    progress.max = Math.max(count, 1);
    progress.value = 0;
    progressText.textContent = `0 of ${count} rows`;
    classStatus.textContent = `Making ${name} (seed ${plan.seed})…`;
    nextStep.hidden = true;
    showClassPreview(hoopforge, plan);
    setMaking(true);
    current = makeClass(hoopforge, compiled, plan, (rows) => {
        progress.value = rows;
        progressText.textContent = `${rows} of ${count} rows`;
    });
    try {
        await current.done; // the browser has the whole file
        classStatus.textContent = `Made ${name}: ${count} rows, seed ${plan.seed}.`;
        if (plan.format === 'bbgm') {
            nextStep.textContent = `Next, in Basketball GM: in your league, Draft → Draft Scouting; press Import above any of the `
                + `upcoming classes and choose ${name}. The class takes that column's draft year.`;
            nextStep.hidden = false;
        }
    } catch (error) {
        preview.hidden = true;
        if (error.name === 'AbortError')
            classStatus.textContent = 'Cancelled: nothing was downloaded.';
        else if (error instanceof DownloadError)
            classStatus.textContent = `${error.message}. The form is ready again.`;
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
