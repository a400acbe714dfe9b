// Hoopforge: the page's classic view, the window's form built from its layout table
// The build writes the table into site_tables.js; each element's id is its
// control's name, each placed by classic.css. The one Randomize button is
// lent to it while it shows.
import { controls, form as layout, twipsPerPixel } from './site_tables.js';

const elementOf = {
    box(control) {
        const box = document.createElement('input');
        box.className = 'box';
        box.readOnly = true;
        box.setAttribute('aria-label', control.text);
        return box;
    },
    report(control) {
        const report = document.createElement('textarea');
        report.readOnly = true;
        report.tabIndex = -1; // as in the window, a click alone gives it the focus
        report.setAttribute('aria-label', control.text);
        return report;
    },
    caption(control) {
        const caption = document.createElement('span');
        caption.className = 'caption';
        caption.dataset.room = String(control.room);
        caption.setAttribute('aria-hidden', 'true'); // each box has its name already
        caption.textContent = control.text;
        return caption;
    },
    picture() {
        const picture = document.createElement('div');
        const logo = document.createElement('img');
        logo.alt = '';
        logo.hidden = true;
        picture.append(logo);
        return picture;
    },
};

// Fills `form` with the window's controls but its button, which the page
// owns; the boxes come in the window's Tab order. Returns the boxes with the
// record's fields each shows.
export function buildClassic(form) {
    const boxes = [];
    const built = controls.filter((control) => elementOf[control.kind])
        .sort((a, b) => (a.tab < 0) - (b.tab < 0) || a.tab - b.tab);
    for (const control of built) {
        const element = elementOf[control.kind](control);
        element.id = control.name;
        form.append(element);
        if (control.kind === 'box')
            boxes.push({ box: element, fields: control.shows });
    }
    return boxes;
}

// As both windows do: a caption that its face makes wider than drawn grows
// to the right over free space, up to its room; only where even that is too
// narrow does its face get smaller, a step at a time. Measured while shown.
export function fitCaptions(form) {
    for (const caption of form.querySelectorAll('.caption')) {
        caption.removeAttribute('style');
        const drawn = caption.clientWidth;
        if (caption.scrollWidth <= drawn)
            continue;
        const room = Number(caption.dataset.room) / twipsPerPixel;
        caption.style.width = `${Math.max(drawn, Math.min(caption.scrollWidth, room))}px`;
        // Its size in points, as the table gives sizes (to a hundredth).
        let points = Math.round(parseFloat(getComputedStyle(caption).fontSize) * 75) / 100;
        while (caption.scrollWidth > caption.clientWidth && points > layout.smallestCaptionPoints) {
            points -= layout.captionShrinkPoints;
            caption.style.fontSize = `${points}pt`;
        }
    }
}

export function fillClassic(boxes, prospect) {
    for (const { box, fields } of boxes) {
        box.value = fields.map((name) => prospect[name]).join(layout.boxFieldSeparator);
        box.title = box.value; // the whole text, where the box is too narrow for it
    }
}
