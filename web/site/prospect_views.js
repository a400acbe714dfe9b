// Hoopforge: the two views of a prospect, the card and the window's form, with one Randomize between them
// The view a visitor chose is kept for the next visit.
import { buildClassic, fitCaptions } from './classic_view.js';

export const randomizeButton = document.getElementById('Command2');
export const newgame = document.getElementById('newgame');
export const classicBoxes = buildClassic(newgame);

const viewButton = document.getElementById('view');
const tools = document.getElementById('prospect-tools');
const views = { card: document.getElementById('card-view'), classic: document.getElementById('classic-view') };
// Kept for this site alone, where two sites share an origin (/stable/ and /beta/).
const viewKey = `hoopforge-view ${new URL('.', location.href).pathname}`;

function showView(name) {
    const classic = name === 'classic';
    const focused = document.activeElement === randomizeButton;
    views.card.hidden = classic;
    views.classic.hidden = !classic;
    // Randomize stands where the window has it, first in the Tab order all the same.
    if (classic) {
        newgame.prepend(randomizeButton);
        views.classic.after(tools);
        fitCaptions(newgame);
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
// Measured again in the faces once they have loaded.
document.fonts.ready.then(() => !views.classic.hidden && fitCaptions(newgame));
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
