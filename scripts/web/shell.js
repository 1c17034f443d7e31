// The page around the game: the canvas follows the window, the loading bar shows the download,
// the first touch asks for full screen and lets sound play, the saves folder is mounted from
// IndexedDB before the game starts, and the address's query becomes the game's command line
// (?script=/tests/x.txt&scene=MenuTOLM&screenshot=last.png).
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');
  var saveFolder = '/saves';
  var scriptFile = '/run/script.txt';

  // A script to drive the game comes from this page's own site (a path, never another address).
  function scriptAddress() {
    var given = new URLSearchParams(window.location.search).get('script');
    if (!given || /^[a-z][a-z0-9+.-]*:|^\/\//i.test(given)) return null;
    return given;
  }

  function fitCanvas() {
    var ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(window.innerWidth * ratio);
    canvas.height = Math.round(window.innerHeight * ratio);
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  function argumentsFromQuery() {
    var args = [];
    var query = new URLSearchParams(window.location.search);
    var allowed = { scene: '--scene', quality: '--quality', seed: '--seed', frames: '--frames' };
    query.forEach(function (value, key) {
      if (allowed[key]) { args.push(allowed[key], value); }
    });
    // A screenshot is only ever a plain picture name in /run, so an address cannot make the game
    // write over a file of the saves.
    var shot = query.get('screenshot');
    if (shot && /^[A-Za-z0-9_-]{1,64}\.png$/.test(shot)) args.push('--screenshot', '/run/' + shot);
    if (scriptAddress()) args.push('--script', scriptFile);
    args.push('--assets', '/assets');
    return args;
  }

  var syncing = false, again = false;
  function syncSaves() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      // A file the store removed while it was being read (a closed journal) fails one write-back;
      // the next one, queued here, finds the folder as it is now.
      if (err) { console.warn('saves: writing back again: ' + err); again = again || !Module.smokelineSyncRetried; Module.smokelineSyncRetried = true; }
      else { Module.smokelineSaveSyncs = (Module.smokelineSaveSyncs || 0) + 1; Module.smokelineSyncRetried = false; }
      if (again) { again = false; syncSaves(); }
    });
  }

  // A tab put away or closed (a phone's usual way out) writes the saves back once more, in case
  // a change came during the last write-back.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && typeof FS !== 'undefined' && Module.calledRun) syncSaves();
  });
  window.addEventListener('pagehide', function () { if (typeof FS !== 'undefined' && Module.calledRun) syncSaves(); });

  function firstTouch() {
    var el = document.documentElement;
    var ask = el.requestFullscreen || el.webkitRequestFullscreen;
    if (ask && !document.fullscreenElement) {
      try {
        var p = ask.call(el, { navigationUI: 'hide' });
        if (p && p.then) {
          p.then(function () {
            if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
          }).catch(function () {});
        }
      } catch (e) {}
    }
    resumeAudio();
  }
  // The browser keeps sound off until the player touches the page; every audio context the game
  // made is resumed on the first touch or key.
  function resumeAudio() {
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
      }
    }
    if (typeof SDL2 !== 'undefined' && SDL2.audioContext && SDL2.audioContext.state !== 'running') SDL2.audioContext.resume();
  }
  ['touchend', 'mousedown', 'keydown'].forEach(function (name) {
    window.addEventListener(name, firstTouch, { once: name !== 'keydown' });
  });

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromQuery(),
    preRun: [function () {
      FS.mkdirTree('/run');
      var address = scriptAddress();
      if (address) {
        addRunDependency('script');
        fetch(address).then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.text();
        }).then(function (text) {
          FS.writeFile(scriptFile, text);
        }).catch(function (e) { console.error('script: ' + address + ': ' + e); })
          .finally(function () { removeRunDependency('script'); });
      }
      ENV.XDG_DATA_HOME = saveFolder;
      ENV.XDG_CONFIG_HOME = saveFolder + '/config';
      FS.mkdir(saveFolder);
      FS.mount(IDBFS, {}, saveFolder);
      addRunDependency('saves');
      FS.syncfs(true, function (err) {
        if (err) console.error('saves: reading failed: ' + err);
        removeRunDependency('saves');
      });
    }],
    onRuntimeInitialized: function () { loading.style.display = 'none'; },
    smokelineSync: syncSaves,
    smokelineSyncIdle: function () { return !syncing; },
    onGameEnd: function (code) { Module.smokelineExitCode = code; console.log('smokeline: ended with ' + code); },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = text.match(/\(([\d.]+)\/(\d+)\)/);
      if (m) fill.style.width = (100 * parseFloat(m[1]) / parseFloat(m[2])).toFixed(1) + '%';
      status.textContent = text ? text.replace(/\s*\(.*\)/, '') : 'Starting…';
    },
    monitorRunDependencies: function (left) { if (!left) fill.style.width = '100%'; }
  };
})();
