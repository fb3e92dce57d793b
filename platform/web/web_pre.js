// Runs in the page before the game's main (emcc --pre-js): the save folder and its two copies
// in the browser, the page's visibility, the music that comes after the first frame, and the
// read-outs for tests. The C++ side is platform/web/web_store.cpp (the folder, kWebSaveDir, and
// the pushes), platform/web/web_sound.cpp (the late music) and platform/web/web_page.cpp (the
// exports).

// The player's record lives in /save as the crash-safe files of the desktop (<name>.sav and
// its .bak), and the browser keeps two copies of that folder:
//   - IndexedDB, through IDBFS: pushed after each write-out (push(); at most one push runs,
//     one more follows if asked meanwhile). Thorough, but asynchronous: a page that is being
//     reloaded or closed is often gone before the push ends.
//   - localStorage: written synchronously (snapshot()) when the page is hidden, left or about
//     to be unloaded, after the game has saved, so the last write-out survives any of those.
// Every write-out counts one more in a write sequence number kept with both copies (the file
// .sequence in the folder, the "seq" of the snapshot); at start the newer copy wins.
Module.zooPersist = {
  dir: '/save',           // kWebSaveDir
  seqFile: '/save/.sequence',
  snapshotKey: 'sevenday-zoo:save',
  available: false,       // IndexedDB is there and the folder was loaded from it
  loadError: '',
  loadedFrom: 'nothing',  // 'indexeddb', 'localstorage' or 'nothing'
  seq: 0,                 // write-outs so far, over every visit
  pushes: 0,              // pushes started
  pushed: 0,              // pushes finished well
  failures: 0,
  lastError: '',
  snapshots: 0,           // copies written to localStorage
  snapshotSeq: -1,        // the write-out that copy holds
  snapshotError: '',
  persisted: null,        // what navigator.storage.persist() answered
  inFlight: false,
  again: false,
  waiters: [],

  // A write-out of the record: counted, then pushed to IndexedDB.
  wrote: function () {
    this.seq++;
    if (this.available) this.push();
    else this.snapshot();  // without IndexedDB, localStorage is the only copy: kept at once
  },

  push: function () {
    var self = this;
    if (!self.available) return;
    if (self.inFlight) {
      self.again = true;
      return;
    }
    self.inFlight = true;
    self.pushes++;
    try {
      FS.writeFile(self.seqFile, String(self.seq));
    } catch (e) {
      // The record goes out anyway; it only counts as older than it is.
    }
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

  // The record's files in the folder (not a half-written .tmp, not files set aside as damaged).
  recordFiles: function () {
    var names = [];
    try {
      names = FS.readdir(this.dir);
    } catch (e) {
      return [];
    }
    return names.filter(function (n) { return /\.sav(\.bak)?$/.test(n); });
  },

  // The folder's record written synchronously to localStorage, when it changed since the last
  // copy. Safe to call at any time, and cheap when nothing changed.
  snapshot: function () {
    if (this.snapshotSeq === this.seq || typeof localStorage === 'undefined') return;
    var self = this;
    var files = {};
    this.recordFiles().forEach(function (name) {
      var bytes = FS.readFile(self.dir + '/' + name);
      var text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      files[name] = btoa(text);
    });
    try {
      localStorage.setItem(this.snapshotKey, JSON.stringify({ seq: this.seq, files: files }));
      this.snapshots++;
      this.snapshotSeq = this.seq;
      this.snapshotError = '';
    } catch (e) {
      this.snapshotError = String(e && (e.name || e.message) || e);
    }
  },

  // The localStorage copy, or null when there is none or it cannot be read.
  readSnapshot: function () {
    try {
      var text = typeof localStorage === 'undefined' ? null : localStorage.getItem(this.snapshotKey);
      if (!text) return null;
      var copy = JSON.parse(text);
      if (!copy || typeof copy.seq !== 'number' || !copy.files || typeof copy.files !== 'object') return null;
      return copy;
    } catch (e) {
      return null;
    }
  },

  // Puts the copy's record files in the folder in place of the ones there.
  restore: function (copy) {
    var self = this;
    this.recordFiles().forEach(function (name) {
      if (!(name in copy.files)) FS.unlink(self.dir + '/' + name);
    });
    Object.keys(copy.files).forEach(function (name) {
      if (!/^[A-Za-z0-9_][A-Za-z0-9._-]*\.sav(\.bak)?$/.test(name)) return;
      var text = atob(copy.files[name]);
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      FS.writeFile(self.dir + '/' + name, bytes);
    });
  },

  // At start, with the folder loaded from IndexedDB (or empty): take the localStorage copy if
  // it is newer, and carry it over to IndexedDB.
  settle: function () {
    var idbSeq = 0;
    try {
      idbSeq = parseInt(FS.readFile(this.seqFile, { encoding: 'utf8' }), 10) || 0;
    } catch (e) {
      idbSeq = 0;
    }
    var copy = this.readSnapshot();
    if (copy && copy.seq > idbSeq) {
      this.restore(copy);
      this.seq = copy.seq;
      this.snapshotSeq = copy.seq;
      this.loadedFrom = 'localstorage';
      this.push();
    } else {
      this.seq = idbSeq;
      this.loadedFrom = this.recordFiles().length ? 'indexeddb' : 'nothing';
    }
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
      available: this.available, loadError: this.loadError, loadedFrom: this.loadedFrom, seq: this.seq,
      pushes: this.pushes, pushed: this.pushed, failures: this.failures, lastError: this.lastError,
      snapshots: this.snapshots, snapshotSeq: this.snapshotSeq, snapshotError: this.snapshotError,
      persisted: this.persisted, busy: this.inFlight || this.again
    };
  }
};

// The data package (the pictures and the font) does not hold back the game's main: the
// window, its renderer and the game's screens are made while the package is still on the
// way, and the frames begin once it is here (zoo_web_start, web/main.cpp). The package's
// loader counts itself and each of its files as run dependencies, through these two
// functions of the runtime; those counts are left out, and the package's end is heard.
Module.zooData = {
  ready: false,
  arrived: function () {
    if (this.ready) return;
    this.ready = true;
    if (Module.calledRun && Module._zoo_web_start) Module._zoo_web_start();
  }
};
(function () {
  function packages(id) { return /^(fp |datafile_)/.test(String(id)); }
  var add = null, remove = null;
  Object.defineProperty(Module, 'addRunDependency', {
    configurable: true,
    set: function (f) { add = f; },
    get: function () { return function (id) { if (!packages(id)) add(id); }; }
  });
  Object.defineProperty(Module, 'removeRunDependency', {
    configurable: true,
    set: function (f) { remove = f; },
    get: function () {
      return function (id) {
        if (!packages(id)) return remove(id);
        if (/^datafile_/.test(String(id))) Module.zooData.arrived();
      };
    }
  });
})();

Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  var persist = Module.zooPersist;
  FS.mkdir(persist.dir);
  // Ask the browser not to clear the record under storage pressure (it may say no).
  if (typeof navigator !== 'undefined' && navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (granted) { persist.persisted = granted; },
      function () { persist.persisted = false; });
  }
  if (typeof indexedDB === 'undefined') {
    persist.loadError = 'no IndexedDB';
    console.warn('zoo: no IndexedDB here: the record is kept in localStorage only');
    persist.settle();
    return;
  }
  try {
    FS.mount(IDBFS, {}, persist.dir);
  } catch (e) {
    persist.loadError = String(e);
    console.warn('zoo: the save folder cannot be kept in IndexedDB: ' + e);
    persist.settle();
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
    persist.settle();
    removeRunDependency('zoo-save');
  });
});

// The music and the sound effects come after the first frame (index.html fetches them and
// puts them where the data package would have): until they are all there, a music the game
// asks for waits, and effects are not played (platform/web/web_sound.cpp).
Module.zooLate = {
  state: 'waiting',   // 'waiting', then 'ready' or 'failed' (some did not come this time)
  error: '',
  put: function (path, bytes) {
    try {
      var slash = path.lastIndexOf('/');
      FS.createPath('/', path.slice(1, slash), true, true);
      FS.writeFile(path, bytes);
    } catch (e) {
      this.error = this.error || String(e);
    }
  },
  // All have come, or some failed (offline before they were ever kept, a failed download).
  done: function (why) {
    if (this.state !== 'waiting') return;
    if (why) this.error = this.error || String(why);
    this.state = this.error ? 'failed' : 'ready';
    if (Module.calledRun && Module._zoo_web_late_files_arrived) Module._zoo_web_late_files_arrived();
  }
};

// Can the game's own host be reached? A page may not probe another site, so the connectivity
// monitors (platform/web/web_connectivity.cpp) ask this instead: a HEAD request for sw.js
// (which the service worker leaves to the network), answered or not. With a service worker in
// control the worker makes the request, so that a failure offline is its business and not an
// error on the page's console. Each report reads the last answer and starts the next probe;
// the browser's own online/offline events start one too.
Module.zooReach = {
  reachable: null,        // the last probe's answer; null before the first
  probes: 0,
  busy: false,
  probe: function () {
    if (this.busy || typeof fetch !== 'function' || typeof location === 'undefined') return;
    var self = this;
    self.busy = true;
    self.probes++;
    function answer(reachable) {
      self.reachable = reachable;
      self.busy = false;
    }
    var worker = typeof navigator !== 'undefined' && navigator.serviceWorker && navigator.serviceWorker.controller;
    if (worker) {
      var channel = new MessageChannel();
      var timer = setTimeout(function () { answer(false); }, 15000);
      channel.port1.onmessage = function (e) {
        clearTimeout(timer);
        answer(!!(e.data && e.data.reachable));
      };
      worker.postMessage({ type: 'zoo-reach?' }, [channel.port2]);
      return;
    }
    fetch(new URL('sw.js?reach=' + Date.now(), location.href).href, { method: 'HEAD', cache: 'no-store' })
      .then(function () { answer(true); }, function () { answer(false); });
  },
  // 1 or 0 for a report now.
  report: function () {
    var online = typeof navigator === 'undefined' || navigator.onLine !== false;
    var answer = this.reachable === null ? online : this.reachable && online;
    this.probe();
    return answer ? 1 : 0;
  }
};
if (typeof window !== 'undefined') {
  Module.zooReach.probe();
  window.addEventListener('online', function () { Module.zooReach.probe(); });
  window.addEventListener('offline', function () { Module.zooReach.reachable = false; });
}

// The page's visibility: hidden (another tab, the home screen, the phone locked) or being left
// is the app going to the background, and the game saves; shown again is its coming back.
// Each of these ends with the record copied to localStorage, which is synchronous: a reload or
// a closed tab keeps what the game wrote on the way out.
(function () {
  if (typeof document === 'undefined') return;
  function call(name) {
    var f = Module['_' + name];
    if (typeof f === 'function' && Module.calledRun) f();
  }
  function keep() {
    if (Module.calledRun) Module.zooPersist.snapshot();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      call('zoo_web_page_hidden');
      keep();
    } else {
      call('zoo_web_page_shown');
    }
  });
  window.addEventListener('pagehide', function () {
    call('zoo_web_page_hidden');
    keep();
  });
  // Not a reason to pause (a download link fires it and the page stays), but the record as
  // last written is copied at once.
  window.addEventListener('beforeunload', keep);
  document.addEventListener('freeze', keep);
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
    s.late = Module.zooLate.state;
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    s.audio = ctx ? ctx.state : 'none';
    if (Module.zooPage) s.page = Module.zooPage();
    return s;
  };
  // Pixels of the stage's texture that differ from the stage drawn whole (0 when the frames'
  // redrawing of only what changed left nothing stale).
  window.zooCheckRedraw = function () {
    return Module.calledRun && Module._zoo_web_check_redraw ? Module._zoo_web_check_redraw() : -1;
  };
  window.zooPersistIdle = function () { return Module.zooPersist.idle(); };
  window.zooResetWork = function () {
    if (Module.calledRun && Module._zoo_web_reset_work) Module._zoo_web_reset_work();
  };
})();
