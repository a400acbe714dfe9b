// Hoopforge: the page's start, which sets its parts going and does what was asked before the library arrived
// A prospect, as a card or as the window's form, and the draft class form,
// both made by the library compiled to WebAssembly. All but the library works
// at once: the form holds its link's values and a press or a class asked for
// while the library loads is done once it is ready.
import { classStatus } from './class_form.js';
import { listenWhileMaking, makeFromForm } from './class_from_form.js';
import { compileLibrary, instantiateLibrary } from './library.js';
import { keepForOffline } from './offline.js';
import { randomize } from './prospect_shown.js';
import { newgame, randomizeButton } from './prospect_views.js';

const pageState = document.getElementById('page-state');

// ---- Asked for before the library is ready: done once it is

let hoopforge = null;
let compiled = null;
let pressAsked = false;
let classAsked = false;

randomizeButton.addEventListener('click', () => {
    if (hoopforge)
        randomize(hoopforge);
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
// A double click, or Enter held down, is one press: a small class may be made
// before the second comes.
document.getElementById('make').addEventListener('click', (event) => event.detail > 1 && event.preventDefault());
document.getElementById('classform').addEventListener('keydown',
    (event) => event.key === 'Enter' && event.repeat && event.preventDefault());
// The form never submits itself (its method is "dialog"): the page makes the class.
document.getElementById('classform').addEventListener('submit', (event) => {
    event.preventDefault();
    if (hoopforge) {
        makeFromForm(hoopforge, compiled);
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

listenWhileMaking(compiled);
pageState.hidden = true;
document.documentElement.dataset.ready = 'true';
if (pressAsked)
    randomize(hoopforge);
if (classAsked)
    makeFromForm(hoopforge, compiled);

keepForOffline().catch((error) => {
    // The page works as it is; only the offline copy is missing.
    console.warn(`Hoopforge will not work offline: ${error.message || error}`);
});
