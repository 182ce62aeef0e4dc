// Runs inside the game's script before main: stored progress comes from the
// browser's IndexedDB before the game starts and goes back after each save;
// audio starts on the first key, click or touch (browsers block it before).
(function () {
  var folder = '/home/web_user/.local/share/wildkart';
  // The game's caches of what it makes at start (sounds, music, atlas) are
  // kept there too, so that a second visit starts sooner.
  var cache = '/home/web_user/.cache/wildkart';
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    [folder, cache].forEach(function (f) {
      FS.mkdirTree(f);
      FS.mount(IDBFS, {}, f);
    });
    addRunDependency('wildkart-store');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Stored progress could not be read from the browser: ' + err);
      removeRunDependency('wildkart-store');
    });
  });

  // One copy at a time; a save during a copy is copied right after it.
  var copying = false, again = false;
  Module.wildkartPersist = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.warn('Stored progress could not be written to the browser: ' + err);
      if (again) { again = false; Module.wildkartPersist(); }
    });
  };
  // Whether every save so far is in IndexedDB.
  Module.wildkartStoreIdle = function () { return !copying && !again; };

  // The caches are written while the title comes up: copy them then.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () { setTimeout(Module.wildkartPersist, 4000); });

  function startAudio() {
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx.state === 'suspended')
      AL.currentCtx.audioCtx.resume();
  }
  ['keydown', 'pointerup', 'touchend', 'click'].forEach(function (type) {
    window.addEventListener(type, startAudio, true);
  });
})();
