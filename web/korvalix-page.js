// The page's side of the game (linked in front of korvalix.js): the command line from the
// address, the save in the browser's storage, the content that comes after the first frame,
// sound and the back gesture, and `window.korvalix` for scripts that drive the game:
//
//   await korvalix.ready;                                  // booted
//   const line = await korvalix.command('{"cmd":"tick","frames":60}');  // one JSON line
//
// index.html?automation runs the game driven: it advances only by "tick" commands, in frames
// of 1/60 s, as `korvalix --headless --automation` does. ?language=en|zh_hant and ?stage=N
// are the command line's options of the same names.

(function () {
  'use strict';
  const saveDir = '/save';
  const query = new URLSearchParams(location.search);

  Module.canvas = document.getElementById('canvas');
  Module.arguments = ['--content', '/content', '--data-dir', saveDir, '--settings',
                      '/settings.conf'];
  if (query.has('automation')) Module.arguments.push('--automation');
  for (const option of ['language', 'stage']) {
    if (query.get(option)) Module.arguments.push('--' + option, query.get(option));
  }

  // The game's log: its errors are the console's errors.
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => {
    if (text.startsWith('error: ')) console.error(text);
    else if (text.startsWith('warning: ')) console.warn(text);
    else console.log(text);
  };

  // --- The save: the data folder lives in IndexedDB -------------------------------------
  // Loaded before the game starts; copied back after each committed write and when the page
  // is hidden. Where the browser refuses storage, the folder is made read-only, and the game
  // plays on and says once that progress will not be kept, as for a read-only save file.
  let syncing = false;
  let again = false;
  let refused = false;

  function keepFiles() {
    if (refused) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        refused = true;
        console.warn('korvalix: the browser refused to store the save (' + error +
                     '); progress of this visit will not be kept');
        return;
      }
      if (again) {
        again = false;
        // A write in the same millisecond as the copy just made would look unchanged to the
        // next one, which compares times: mark everything as newer.
        touchSaveFiles();
        keepFiles();
      }
    });
  }

  function touchSaveFiles() {
    for (const name of FS.readdir(saveDir)) {
      const path = saveDir + '/' + name;
      const stat = FS.stat(path);
      if (FS.isFile(stat.mode)) {
        const later = stat.mtime.getTime() + 1;
        FS.utime(path, later, later);
      }
    }
  }

  Module.korvalixKeepFiles = keepFiles;
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keepFiles();
  });
  window.addEventListener('pagehide', keepFiles);

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(saveDir);
    FS.mount(IDBFS, {}, saveDir);
    addRunDependency('korvalix-save');
    FS.syncfs(true, (error) => {
      if (error) {
        refused = true;
        FS.chmod(saveDir, 0o555);
        console.warn('korvalix: no storage in this browser (' + error +
                     '); progress will not be kept');
      }
      removeRunDependency('korvalix-save');
    });
  });

  // --- The rest of the content, after the first frame -----------------------------------
  // korvalix-rest.js is the loader of the second package (scripts/web); the game draws each
  // picture once it is there and opens the sound device when everything has arrived.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(() => {
    // The loader holds a run dependency while it fetches; none is left once it is in.
    Module.monitorRunDependencies = (left) => {
      if (left > 0) return;
      Module.monitorRunDependencies = null;
      Module._kx_page_content_arrived();
    };
    const loader = document.createElement('script');
    loader.src = 'korvalix-rest.js';
    loader.onerror = () => console.error('korvalix: the rest of the content did not load');
    document.body.appendChild(loader);
  });

  // --- Driving the game ------------------------------------------------------------------
  let booted;
  const ready = new Promise((resolve) => { booted = resolve; });
  Module.korvalixReady = () => booted();
  window.korvalix = {
    ready,
    /// One command line of the driver protocol; resolves with its one-line JSON answer.
    command(line) {
      return ready.then(() => Module.ccall('kx_page_command', 'string', ['string'], [line]));
    },
  };

  // --- Sound starts with the player's first touch, click or key ---------------------------
  // Browsers keep an audio context silent until the page is used.
  function resumeSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) {
    window.addEventListener(type, resumeSound, {capture: true});
  }

  // --- The browser's back gesture is the back key -----------------------------------------
  // One entry of our own stays on the history; going back from it presses Escape.
  history.pushState({korvalix: true}, '');
  window.addEventListener('popstate', () => {
    history.pushState({korvalix: true}, '');
    for (const type of ['keydown', 'keyup']) {
      const key = new KeyboardEvent(type, {key: 'Escape', code: 'Escape', bubbles: true});
      // SDL reads the legacy key code, which a made event does not carry.
      Object.defineProperty(key, 'keyCode', {get: () => 27});
      Object.defineProperty(key, 'which', {get: () => 27});
      window.dispatchEvent(key);
    }
  });
})();
