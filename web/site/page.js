// The page: a prospect, as a card or as the window's form, and the draft class
// form, both made by the library compiled to WebAssembly. All but the library
// works at once: the form holds its link's values and a press or a class asked
// for while the library loads is done once it is ready.
import { makeClass, startDownloadService, warmWorkers } from './class_maker.js';
import { previewRows, showPreview } from './class_preview.js';
import { buildClassic, fillClassic } from './classic_view.js';
import { compileLibrary, instantiateLibrary } from './library.js';
import { fillCard } from './prospect_card.js';
import { linkFields, readLink, writeLink } from './share_link.js';
import { formats } from './site_tables.js';

const $ = (id) => document.getElementById(id);
const pageState = $('page-state');

// ---- The two views of a prospect, with one Randomize between them

const randomizeButton = $('Command2');
const viewButton = $('view');
const tools = $('prospect-tools');
const newgame = $('newgame');
const views = { card: $('card-view'), classic: $('classic-view') };
const classicBoxes = buildClassic(newgame);
const viewKey = 'hoopforge-view';

function showView(name) {
    const classic = name === 'classic';
    const focused = document.activeElement === randomizeButton;
    views.card.hidden = classic;
    views.classic.hidden = !classic;
    // Randomize stands where the window has it, first in the Tab order all the same.
    if (classic) {
        newgame.prepend(randomizeButton);
        views.classic.after(tools);
    } else {
        tools.prepend(randomizeButton);
        views.card.before(tools);
    }
    viewButton.setAttribute('aria-pressed', String(classic));
    if (focused)
        randomizeButton.focus({ preventScroll: true });
}

let storedView = null;
try {
    storedView = localStorage.getItem(viewKey);
} catch {
    // Storage that is refused: the card, every visit.
}
showView(storedView === 'classic' ? 'classic' : 'card');
randomizeButton.focus({ preventScroll: true });
viewButton.addEventListener('click', () => {
    const name = viewButton.getAttribute('aria-pressed') === 'true' ? 'card' : 'classic';
    showView(name);
    try {
        localStorage.setItem(viewKey, name);
    } catch {
        // Remembered for this visit only.
    }
});

// ---- The draft class form, filled from the link before the library arrives

const formatSelect = $('format');
for (const format of formats)
    formatSelect.append(new Option(format.title, format.name));
const inputs = Object.fromEntries(linkFields.map((name) => [name, $(name)]));
inputs.season.defaultValue = String(new Date().getFullYear());
const defaultOf = (name) => (name === 'format' ? formats[0].name : inputs[name].defaultValue);
const values = () => Object.fromEntries(linkFields.map((name) => [name, inputs[name].value.trim()]));

// A value a message quotes, cut to a short piece where it is long.
const shortestCut = 24;
const piece = (text) => (text.length > shortestCut ? `${text.slice(0, 20)}… (${text.length} characters)` : text);

// Season only where the format uses it, or where it has a problem to show.
function showFormat() {
    const format = formats.find((f) => f.name === formatSelect.value);
    $('format-words').textContent = format?.words ?? '';
    $('season-field').hidden = !format?.season && !inputs.season.hasAttribute('aria-invalid');
}
formatSelect.addEventListener('change', showFormat);

// A link sets every field: those it leaves out take their defaults (no seed:
// a new one, picked when the class is made). Its values go in as they are,
// checked, as typed ones, when the class is made; a format the list lacks is
// kept as an option of its own so that its message can name it.
function fillFromLink() {
    const linked = readLink(location.hash);
    for (const name of linkFields) {
        const text = linked[name] ?? defaultOf(name);
        if (name === 'format' && ![...formatSelect.options].some((o) => o.value === text))
            formatSelect.append(new Option(piece(text), text));
        inputs[name].value = text;
    }
    showProblems({}, false);
    $('more').open = inputs.start.value !== defaultOf('start');
}

const classStatus = $('class-status');

// Each field's message, or none; the first refused field takes the focus.
function showProblems(problems, focus = true) {
    let firstBad = null;
    for (const name of linkFields) {
        const input = inputs[name];
        const message = problems[name] || '';
        $(`${name}-message`).textContent = message.replaceAll(`'${input.value.trim()}'`, `'${piece(input.value.trim())}'`);
        if (message) {
            input.setAttribute('aria-invalid', 'true');
            firstBad ??= input;
        } else {
            input.removeAttribute('aria-invalid');
        }
    }
    showFormat();
    if (problems.start)
        $('more').open = true;
    if (focus)
        firstBad?.focus();
    return firstBad === null;
}

fillFromLink();
window.addEventListener('hashchange', fillFromLink);

const linkNow = () => new URL(writeLink(values()), location.href).href;
const keepLink = () => history.replaceState(null, '', writeLink(values()));
for (const input of Object.values(inputs))
    input.addEventListener('change', keepLink);

$('copylink').addEventListener('click', async () => {
    keepLink();
    try {
        await navigator.clipboard.writeText(linkNow());
        classStatus.textContent = 'The link is copied: it fills this form for whoever opens it.';
    } catch {
        classStatus.textContent = `Copy this link: ${linkNow()}`;
    }
});

// ---- Asked for before the library is ready: done once it is

let hoopforge = null;
let compiled = null;
let pressAsked = false;
let classAsked = false;

randomizeButton.addEventListener('click', () => {
    if (hoopforge)
        randomize();
    else
        pressAsked = true;
});
// As in the window, Enter in any of its boxes presses Randomize.
newgame.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && event.target.classList.contains('box')) {
        event.preventDefault();
        randomizeButton.click();
    }
});
// The form never submits itself (its method is "dialog"): the page makes the class.
$('classform').addEventListener('submit', (event) => {
    event.preventDefault();
    if (hoopforge) {
        makeFromForm();
    } else {
        classAsked = true;
        classStatus.textContent = 'The class will be made as soon as Hoopforge has loaded.';
    }
});

try {
    if (location.protocol === 'file:')
        throw new Error('it is opened from a file, not served');
    compiled = await compileLibrary();
    hoopforge = await instantiateLibrary(compiled);
} catch (error) {
    for (const button of document.querySelectorAll('button'))
        button.disabled = true;
    if (location.protocol !== 'file:') {
        // A browser without WebAssembly, or a site missing its .wasm.
        pageState.classList.add('problem');
        pageState.textContent = `Hoopforge could not start in this browser (${error.message || error}).`;
    }
    throw error;
}

// ---- A prospect

const classicLogo = document.querySelector('#Picture1 img');
const cardLogo = $('card-logo');
const logoStatus = $('logo-status');

// A seed of 64 random bits as decimal text.
function randomSeed() {
    const words = crypto.getRandomValues(new Uint32Array(2));
    return ((BigInt(words[0]) << 32n) | BigInt(words[1])).toString();
}

function randomize() {
    const prospect = hoopforge.prospectOfSeed(randomSeed());
    fillCard(prospect, prospect.logo);
    fillClassic(classicBoxes, prospect);
    logoStatus.textContent = '';
    classicLogo.alt = `${prospect.college} logo`;
    classicLogo.hidden = false;
    classicLogo.src = prospect.logo;
    $('announcement').textContent = `${prospect.first} ${prospect.last}, ${prospect.college}`;
}

// A logo that cannot be shown leaves its place blank; the texts stay.
for (const logo of [classicLogo, cardLogo]) {
    logo.addEventListener('error', () => {
        logo.hidden = true;
        logoStatus.textContent = `The logo ${logo.getAttribute('src')} could not be shown.`;
    });
}

// ---- A draft class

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

function showClassPreview(request, name) {
    const rows = Math.min(previewRows, request.count);
    const text = new TextDecoder().decode(hoopforge.documentRows('jsonl', request.season, request.seed, request.start, rows, true));
    $('preview-heading').textContent = `${name}: ${request.count} rows, seed ${request.seed}`
        + (rows < request.count ? `; the first ${rows} of them` : '');
    const gameColumns = hoopforge.gameColumns(request.format, request.season, request.seed, request.start, rows);
    showPreview($('preview-table'), text, request.start, gameColumns);
    preview.hidden = false;
}

async function makeFromForm() {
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
    const format = formats.find((f) => f.name === form.format);
    const count = Number(form.count);
    const name = `hoopforge-${form.seed}-${form.start}-${form.count}.${format.extension}`;
    const request = { format: form.format, season: Number(form.season), seed: form.seed, start: form.start, count };

    progress.max = Math.max(count, 1);
    progress.value = 0;
    progressText.textContent = `0 of ${count} rows`;
    classStatus.textContent = `Making ${name} (seed ${form.seed})…`;
    nextStep.hidden = true;
    showClassPreview(request, name);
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
            nextStep.textContent = `Next, in Basketball GM: in your league, open Draft Scouting, press Import and choose ${name}.`;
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

$('cancel').addEventListener('click', () => current?.cancel());
$('classform').addEventListener('focusin', () => warmWorkers(compiled));

pageState.hidden = true;
document.documentElement.dataset.ready = 'true';
if (pressAsked)
    randomize();
if (classAsked)
    makeFromForm();

// ---- Offline, and a new version when one is served

async function keepForOffline() {
    if (!navigator.serviceWorker)
        return;
    const registration = await navigator.serviceWorker.register('sw.js');
    startDownloadService();
    let takingOver = false;
    const offer = (worker) => {
        $('update').hidden = false;
        $('reload').onclick = () => {
            takingOver = true;
            worker.postMessage('take over');
        };
    };
    navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (takingOver)
            location.reload();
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
keepForOffline().catch((error) => {
    // The page works as it is; only the offline copy is missing.
    console.warn(`Hoopforge will not work offline: ${error.message || error}`);
});
