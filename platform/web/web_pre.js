// Runs in the page before the game's main (emcc --pre-js): the save folder, the page's
// visibility and the read-outs for tests. The C++ side is platform/web/web_store.cpp
// (the folder, kWebSaveDir, and the pushes) and platform/web/web_page.cpp (the exports).

// The player's record: IDBFS keeps the save folder in IndexedDB. It is loaded before main
// runs (a run dependency holds main back until FS.syncfs(true) is done), and each write-out
// of the record asks for a push back (push(); at most one runs, one more follows if asked
// meanwhile).
Module.zooPersist = {
  dir: '/save',           // kWebSaveDir
  available: false,       // IndexedDB is there and the folder was loaded from it
  loadError: '',
  pushes: 0,              // pushes started
  pushed: 0,              // pushes finished well
  failures: 0,
  lastError: '',
  inFlight: false,
  again: false,
  waiters: [],

  push: function () {
    var self = this;
    if (!self.available) return;
    if (self.inFlight) {
      self.again = true;
      return;
    }
    self.inFlight = true;
    self.pushes++;
    FS.syncfs(false, function (e) {
      self.inFlight = false;
      if (e) {
        self.failures++;
        self.lastError = String(e && (e.message || e.name || e.errno) || e);
        console.warn('zoo: the record could not be kept in the browser: ' + self.lastError);
      } else {
        self.pushed++;
      }
      if (self.again) {
        self.again = false;
        self.push();
        return;
      }
      var waiting = self.waiters;
      self.waiters = [];
      waiting.forEach(function (resolve) { resolve(); });
    });
  },

  // Resolves once no push is under way or asked for.
  idle: function () {
    var self = this;
    return new Promise(function (resolve) {
      if (!self.inFlight && !self.again) resolve();
      else self.waiters.push(resolve);
    });
  },

  state: function () {
    return {
      available: this.available, loadError: this.loadError, pushes: this.pushes, pushed: this.pushed,
      failures: this.failures, lastError: this.lastError, busy: this.inFlight || this.again
    };
  }
};

Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  var persist = Module.zooPersist;
  FS.mkdir(persist.dir);
  if (typeof indexedDB === 'undefined') {
    persist.loadError = 'no IndexedDB';
    console.warn('zoo: no IndexedDB here: the record lasts only as long as the page');
    return;
  }
  try {
    FS.mount(IDBFS, {}, persist.dir);
  } catch (e) {
    persist.loadError = String(e);
    console.warn('zoo: the save folder cannot be kept in the browser: ' + e);
    return;
  }
  addRunDependency('zoo-save');
  FS.syncfs(true, function (e) {
    if (e) {
      persist.loadError = String(e && (e.message || e.name || e.errno) || e);
      console.warn('zoo: the record could not be read from the browser: ' + persist.loadError);
    } else {
      persist.available = true;
    }
    removeRunDependency('zoo-save');
  });
});

// The page's visibility: hidden (another tab, the home screen, the phone locked) or being left
// is the app going to the background; shown again is its coming back.
(function () {
  if (typeof document === 'undefined') return;
  function call(name) {
    var f = Module['_' + name];
    if (typeof f === 'function' && Module.calledRun) f();
  }
  document.addEventListener('visibilitychange', function () {
    call(document.visibilityState === 'hidden' ? 'zoo_web_page_hidden' : 'zoo_web_page_shown');
  });
  window.addEventListener('pagehide', function () { call('zoo_web_page_hidden'); });
  window.addEventListener('pageshow', function (ev) {
    if (ev.persisted && document.visibilityState !== 'hidden') call('zoo_web_page_shown');
  });
})();

// Read-outs (the page's console, and tests): the record and the game's state, as objects.
(function () {
  if (typeof window === 'undefined') return;
  function read(name) {
    var f = Module['_' + name];
    if (typeof f !== 'function' || !Module.calledRun) return null;
    return JSON.parse(Module.UTF8ToString(f()));
  }
  window.zooDump = function () { return read('zoo_web_dump'); };
  window.zooStatus = function () {
    var s = read('zoo_web_status');
    if (!s) return null;
    s.persist = Module.zooPersist.state();
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    s.audio = ctx ? ctx.state : 'none';
    return s;
  };
  window.zooPersistIdle = function () { return Module.zooPersist.idle(); };
})();
