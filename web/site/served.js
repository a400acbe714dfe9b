// Hoopforge: the page's word when opened from a file rather than served
// A page opened from a file (file://) gets none of its modules, so its
// scripts never start: a plain script, which a browser still runs there,
// says so and how to serve it.
if (location.protocol === 'file:') {
    const state = document.getElementById('page-state');
    state.classList.add('problem');
    state.textContent = 'Hoopforge must be served over HTTP: browsers do not run its modules and WebAssembly from a file. '
        + 'In the site\'s folder, run  python3 -m http.server -b 127.0.0.1  and open http://127.0.0.1:8000/';
}
