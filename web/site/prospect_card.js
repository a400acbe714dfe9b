// Hoopforge: the page's prospect card
// The prospect card: name, college and logo large, the facts, and the season
// as a box score. Each figure is the record's own text but the per-game ones,
// shown to one decimal as box scores print them; their exact text is one tap
// or focus away, and it is what a copy of the card takes.
const card = document.getElementById('card');
const exactLine = document.getElementById('exact-figure');

const hint = exactLine.textContent;

// A figure's decimal text to one decimal, a half rounded up, read as text so
// that 0.35 gives 0.4 (as a double it lies below). The figures are never negative.
export function oneDecimal(text) {
    const [whole, fraction = ''] = text.split('.');
    const tenths = BigInt(whole + (fraction[0] || '0')) + (fraction[1] >= '5' ? 1n : 0n);
    const digits = tenths.toString().padStart(2, '0');
    return `${digits.slice(0, -1)}.${digits.slice(-1)}`;
}

function perGameButton(abbreviation) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'figure';
    button.setAttribute('aria-describedby', 'exact-figure');
    const showExact = () => {
        exactLine.textContent = `${abbreviation} a game: ${button.dataset.exact}`;
    };
    button.addEventListener('focus', showExact);
    button.addEventListener('click', showExact);
    return button;
}

// The figures' elements once, with the fields each shows.
const figures = [...card.querySelectorAll('dd')].map((dd) => {
    let perGame = null;
    if (dd.dataset.perGame) {
        perGame = perGameButton(dd.previousElementSibling.textContent);
        dd.append(perGame);
    }
    const total = document.createElement('span');
    total.className = 'total';
    dd.append(total);
    return {
        total,
        perGame,
        shows: dd.dataset.shows ? dd.dataset.shows.split(' ') : [],
        between: dd.dataset.between || ' ',
        unit: dd.dataset.unit || '',
        perGameField: dd.dataset.perGame,
    };
});

export function fillCard(prospect, logoAddress) {
    document.getElementById('card-name').textContent = `${prospect.first} ${prospect.last}`;
    document.getElementById('card-college').textContent = prospect.college;
    const logo = document.getElementById('card-logo');
    logo.hidden = false;
    logo.src = logoAddress;
    for (const figure of figures) {
        const shown = figure.shows.map((name) => prospect[name]).join(figure.between);
        if (figure.perGame) {
            const exact = prospect[figure.perGameField];
            figure.perGame.dataset.exact = exact;
            const words = document.createElement('span');
            words.className = 'visually-hidden';
            words.textContent = ' a game';
            figure.perGame.replaceChildren(oneDecimal(exact), words);
            figure.total.textContent = shown && `${shown} in all`;
        } else {
            figure.total.textContent = shown + figure.unit;
        }
    }
    exactLine.textContent = hint;
}

// A copy takes the exact figures: of the selection where it holds any of the
// card, or of the figure that has the focus where nothing is selected.
document.addEventListener('copy', (event) => {
    const selection = document.getSelection();
    let text;
    if (!selection.rangeCount || selection.isCollapsed) {
        const figure = document.activeElement;
        if (!figure?.classList.contains('figure'))
            return;
        text = figure.dataset.exact;
    } else {
        const range = selection.getRangeAt(0);
        if (!range.intersectsNode(card))
            return;
        // A selection that begins or ends inside a figure takes all of it.
        const start = range.startContainer.parentElement?.closest('.figure');
        const end = range.endContainer.parentElement?.closest('.figure');
        if (start)
            range.setStartBefore(start);
        if (end)
            range.setEndAfter(end);
        const sheet = document.createElement('div');
        sheet.className = 'copy-sheet';
        sheet.append(range.cloneContents());
        for (const figure of sheet.querySelectorAll('.figure'))
            figure.textContent = `${figure.dataset.exact} a game`;
        document.body.append(sheet);
        text = sheet.innerText;
        sheet.remove();
    }
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
});
