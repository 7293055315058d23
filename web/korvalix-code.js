// The game's code comes gzipped (korvalix.wasm.gzip, a third of korvalix.wasm), since a
// plain static host may not compress what it sends. The browser unpacks it as it arrives and
// compiles it meanwhile. A host that marks it as compressed has the browser unpack it
// already; a browser that cannot unpack it fetches korvalix.wasm instead.
(function () {
  'use strict';
  if (typeof DecompressionStream !== 'function') return;
  Module.instantiateWasm = (imports, receive) => {
    fetch('korvalix.wasm.gzip', {credentials: 'same-origin'})
        .then((response) => {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          const packed = !/gzip/.test(response.headers.get('Content-Encoding') || '');
          const body =
              packed ? response.body.pipeThrough(new DecompressionStream('gzip')) : response.body;
          return WebAssembly.instantiateStreaming(
              new Response(body, {headers: {'Content-Type': 'application/wasm'}}), imports);
        })
        .catch((error) => {
          console.warn('korvalix: korvalix.wasm.gzip did not load (' + error +
                       '); fetching korvalix.wasm');
          return WebAssembly.instantiateStreaming(fetch('korvalix.wasm'), imports);
        })
        .then((result) => receive(result.instance, result.module),
              (error) => abort('korvalix: the game\'s code did not load (' + error + ')'));
    return {};
  };
})();
