// Hoopforge: a prospect shown in both views, with its college's logo, and said to a screen reader
import { fillClassic } from './classic_view.js';
import { fillCard } from './prospect_card.js';
import { classicBoxes } from './prospect_views.js';

const classicLogo = document.querySelector('#Picture1 img');
const cardLogo = document.getElementById('card-logo');
const logoStatus = document.getElementById('logo-status');

// A new prospect, of a seed the library draws.
export function randomize(hoopforge) {
    const { prospect } = hoopforge.randomProspect();
    fillCard(prospect, prospect.logo);
    fillClassic(classicBoxes, prospect);
    logoStatus.textContent = '';
    classicLogo.alt = `${prospect.college} logo`;
    classicLogo.hidden = false;
    classicLogo.src = prospect.logo;
    document.getElementById('announcement').textContent = `${prospect.first} ${prospect.last}, ${prospect.college}`;
}

// A logo that cannot be shown leaves its place blank; the texts stay.
for (const logo of [classicLogo, cardLogo]) {
    logo.addEventListener('error', () => {
        logo.hidden = true;
        logoStatus.textContent = `The logo ${logo.getAttribute('src')} could not be shown.`;
    });
}
