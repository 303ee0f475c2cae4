// Why the page has not started, where it has not a moment after loading:
// a classic script, which runs where the page's module does not. Opened as
// a file, the notice's own words say it; served, the engine beside the
// page (numerant/index.js) may be missing, as it is in the source folder
// web/, which the build copies into build-wasm/web with the engine.
'use strict';
window.addEventListener('load', () => {
  setTimeout(() => {
    if (document.body.dataset.ready === 'true' || location.protocol === 'file:') return;
    fetch('numerant/index.js', { method: 'HEAD', cache: 'no-store' }).then((response) => {
      if (response.ok) return;
      document.getElementById('not-started').textContent =
        `This page has not started: its engine, numerant/index.js beside it, is not there (the ` +
        `server answered ${response.status}). Serve the page the build makes, build-wasm/web ` +
        '(cmake --preset wasm, then cmake --build --preset wasm), not the source folder web/.';
    }, () => {});
  }, 1000);
});
