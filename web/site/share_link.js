// Hoopforge: the class form as a URL fragment: #seed=2027&start=0&count=70&season=2027&format=bbgm
export const linkFields = ['seed', 'start', 'count', 'season', 'format'];

// The form's values that a fragment gives, as texts; fields it leaves out are absent.
export function readLink(hash) {
    const values = {};
    const params = new URLSearchParams(hash.replace(/^#/, ''));
    for (const name of linkFields) {
        if (params.has(name))
            values[name] = params.get(name);
    }
    return values;
}

// The fragment for the form's values; an empty seed is left out, so the link
// lets the page pick one.
export function writeLink(values) {
    const params = new URLSearchParams();
    for (const name of linkFields) {
        if (values[name] !== undefined && values[name] !== '')
            params.set(name, values[name]);
    }
    return '#' + params.toString();
}
