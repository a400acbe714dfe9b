// Hoopforge: the preview of a class, its first rows in a table that sorts by any column

// The rows are made by the library as JSON Lines, one object a row; the
// columns the game will show of them come from the library where it gives some.
import { oneDecimal } from './prospect_card.js';

export const previewRows = 20;

// The columns, as the card names them; per-game figures to one decimal.
const recordColumns = [
    { heading: 'Row', value: (row) => row.number, key: (row) => BigInt(row.number) },
    { heading: 'Name', value: (row) => `${row.first} ${row.last}`, wraps: true },
    { heading: 'College', value: (row) => row.college },
    { heading: 'Ht', value: (row) => `${row.feet}-${row.inches}`, key: (row) => row.feet * 12 + row.inches },
    { heading: 'Wt', value: (row) => row.weight },
    { heading: 'Age', value: (row) => row.age },
    { heading: 'Class', value: (row) => row.level },
    { heading: 'G', value: (row) => row.games },
    { heading: 'PTS', title: 'Points a game', value: (row) => row.ppg, shown: (value) => oneDecimal(String(value)) },
    { heading: 'REB', title: 'Rebounds a game', value: (row) => row.rpg, shown: (value) => oneDecimal(String(value)) },
    { heading: 'AST', title: 'Assists a game', value: (row) => row.apg, shown: (value) => oneDecimal(String(value)) },
    { heading: 'FG%', value: (row) => row.percent1 },
    { heading: '3P%', value: (row) => row.percent2 },
];

// The game's columns, as the library's gameColumns gives them (each with
// its values and sort keys by row), go after the name, where a phone shows
// them without scrolling.
function withGameColumns(gameColumns) {
    const shown = gameColumns.map((column) => ({
        heading: column.heading,
        title: column.title,
        value: (row) => column.values[row.index],
        key: (row) => column.keys[row.index],
    }));
    const afterName = recordColumns.findIndex((column) => column.heading === 'Name') + 1;
    return [...recordColumns.slice(0, afterName), ...shown, ...recordColumns.slice(afterName)];
}

// text: the JSON Lines of the class's first rows; first: the number of the
// first of them, as decimal text; gameColumns: the library's for those rows.
export function showPreview(table, text, first, gameColumns = []) {
    const rows = text.split('\n').filter((line) => line !== '').map((line, i) => {
        // The figures have at most 15 significant digits, so a double's
        // shortest text is the figure's own.
        const row = JSON.parse(line);
        row.index = i;
        row.number = (BigInt(first) + BigInt(i)).toString();
        return row;
    });
    const columns = withGameColumns(gameColumns);
    table.replaceChildren();
    const head = table.createTHead().insertRow();
    const body = table.createTBody();
    let sortedBy = 0;
    let ascending = true;
    const keyOf = (column, row) => (column.key ? column.key(row) : column.value(row));
    const fill = () => {
        const column = columns[sortedBy];
        const order = [...rows].sort((a, b) => {
            const x = keyOf(column, a);
            const y = keyOf(column, b);
            const compared = typeof x === 'string' ? x.localeCompare(y) : (x > y) - (x < y);
            return ascending ? compared : -compared;
        });
        body.replaceChildren();
        for (const row of order) {
            const line = body.insertRow();
            for (const c of columns) {
                const value = c.value(row);
                const cell = line.insertCell();
                cell.textContent = c.shown ? c.shown(value) : value;
                if (c.wraps)
                    cell.className = 'wraps';
            }
        }
        [...head.cells].forEach((cell, i) => {
            if (i === sortedBy)
                cell.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
            else
                cell.removeAttribute('aria-sort');
        });
    };
    columns.forEach((column, i) => {
        const cell = document.createElement('th');
        cell.scope = 'col';
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = column.heading;
        if (column.title)
            button.title = column.title;
        button.addEventListener('click', () => {
            ascending = sortedBy === i ? !ascending : true;
            sortedBy = i;
            fill();
        });
        cell.append(button);
        head.append(cell);
    });
    fill();
}
