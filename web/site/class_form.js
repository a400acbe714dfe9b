// Hoopforge: the draft class form, filled from the link before the library arrives
// Its fields, their messages, the format's words and the link that holds the
// form's values.
import { linkFields, readLink, writeLink } from './share_link.js';
import { formats } from './site_tables.js';

const $ = (id) => document.getElementById(id);

export const classStatus = $('class-status');
const formatSelect = $('format');
for (const format of formats)
    formatSelect.append(new Option(format.title, format.name));
export const inputs = Object.fromEntries(linkFields.map((name) => [name, $(name)]));
inputs.season.defaultValue = String(new Date().getFullYear());
export const values = () => Object.fromEntries(linkFields.map((name) => [name, inputs[name].value.trim()]));
const formatOf = (name) => formats.find((f) => f.name === name);
// A field's value where neither the link nor the visitor gives one: the count
// is the chosen format's class size, where it has one.
function defaultOf(name) {
    if (name === 'format')
        return formats[0].name;
    if (name === 'count')
        return String(formatOf(formatSelect.value)?.classSize ?? inputs.count.defaultValue);
    return inputs[name].defaultValue;
}
// Whether the count is one the link gave or the visitor typed, which a change of format keeps.
let countAsked = false;
inputs.count.addEventListener('input', () => { countAsked = true; });

// A value a message quotes, cut to a short piece where it is long.
const shortestCut = 24;
const piece = (text) => (text.length > shortestCut ? `${text.slice(0, 20)}… (${text.length} characters)` : text);

// Season only where the format uses it, or where it has a problem to show.
function showFormat() {
    const format = formatOf(formatSelect.value);
    $('format-words').textContent = format?.words ?? '';
    $('season-field').hidden = !format?.season && !inputs.season.hasAttribute('aria-invalid');
}
formatSelect.addEventListener('change', () => {
    if (!countAsked)
        inputs.count.value = defaultOf('count');
    showFormat();
});

// A link sets every field: those it leaves out take their defaults (no seed:
// a new one, picked when the class is made). Its values go in as they are,
// checked, as typed ones, when the class is made; a format the list lacks is
// kept as an option of its own so that its message can name it.
function fillFromLink() {
    const linked = readLink(location.hash);
    countAsked = linked.count !== undefined;
    // The format first: the count's default is the format's.
    for (const name of ['format', ...linkFields.filter((field) => field !== 'format')]) {
        const text = linked[name] ?? defaultOf(name);
        if (name === 'format' && ![...formatSelect.options].some((o) => o.value === text))
            formatSelect.append(new Option(piece(text), text));
        inputs[name].value = text;
    }
    showProblems({}, false);
    $('more').open = inputs.start.value !== defaultOf('start');
}

// Each field's message, or none; the first refused field takes the focus.
export function showProblems(problems, focus = true) {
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
export const keepLink = () => history.replaceState(null, '', writeLink(values()));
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
