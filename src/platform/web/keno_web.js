// The browser's side of the web backend (web_backend.cpp), linked in by emscripten's
// --js-library: the page's state lives in Module.kenoWeb.
mergeInto(LibraryManager.library, {
  // The canvas, the event listeners and the sound. Events wait in a queue of
  // [kind, a, b] until a wait takes them, each kind's number as web_backend.cpp hands it
  // over: key_event a key (a: character, or 256 + scan code), move_event the pointer moved
  // to (a, b), press_event and release_event buttons pressed and released (a: the bits),
  // area_event the page's area is now a x b device pixels, finger_event a finger (a = 1) or
  // not is the pointer.
  // The page itself is drawn on a 640 x 480 canvas of its own (w.page) and shown on the
  // screen's canvas by the layout.
  keno_web_open: function(width, height, sample_rate, key_event, move_event, press_event, release_event, area_event,
                          finger_event) {
    const w = Module.kenoWeb = Module.kenoWeb || {};
    w.events = [];
    w.keys = new Map();
    w.tones = [];
    w.wake = null;
    w.frames = 0;
    w.firstFrames = [];
    w.waitingForInput = false;
    const canvas = document.getElementById("screen");
    w.screen = canvas.getContext("2d", {alpha: false});
    w.page = document.createElement("canvas");
    w.page.width = width;
    w.page.height = height;
    w.context2d = w.page.getContext("2d", {alpha: false});
    w.show = () => {
      w.screen.imageSmoothingEnabled = false;
      w.screen.drawImage(w.page, 0, 0, canvas.width, canvas.height);
    };
    // Every event wakes a wait for input: a moved pointer is no input, but is shown.
    const push = (kind, a, b) => {
      w.events.push([kind, a, b]);
      if (w.wake) w.wake();
    };
    // The browser lets sound start at the player's first key or click; a context paused for
    // silence waits for its next tone instead.
    const startSound = () => {
      if (w.audio && w.audio.state === "suspended" && !w.paused) w.audio.resume().then(w.soundOn, () => {});
    };
    window.addEventListener("keydown", e => {
      startSound();
      if ((e.ctrlKey || e.metaKey || e.altKey) && !e.getModifierState("AltGraph")) return;
      let key = w.keys.get(e.code);
      if (key === undefined && e.key.length === 1 && e.key.charCodeAt(0) >= 32 && e.key.charCodeAt(0) <= 126)
        key = e.key.charCodeAt(0);
      if (key === undefined) return;
      e.preventDefault();
      push(key_event, key, 0);
    });
    const at = e => {
      const r = canvas.getBoundingClientRect();
      return [Math.floor((e.clientX - r.left) * width / r.width), Math.floor((e.clientY - r.top) * height / r.height)];
    };
    const onCanvas = e => {
      const r = canvas.getBoundingClientRect();
      return e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom;
    };
    // After a touch the game's pointer is not drawn (a finger needs no arrow, and the arrow
    // would cover what it picked) until a mouse or a pen is used again: a finger_event, with
    // a = 1 for a finger, 0 for a mouse or pen. A screen with touch alone has a finger from
    // the start, so that not even the welcome shows the arrow.
    const fingerNow = finger => {
      if (w.finger === finger) return;
      w.finger = finger;
      push(finger_event, finger ? 1 : 0, 0);
    };
    const bit = e => (e.pointerType === "mouse" ? [1, 4, 2][e.button] || 0 : 1);
    // A mouse and a pen are the game's pointer as they move and click. A finger is not: while
    // it is down, the loupe shows the page under it, enlarged, with a mark at its pixel, and
    // where it is lifted the game gets one click at that pixel; lifted off the page (or taken
    // over by a pinch), it gives nothing. Only the first finger down counts.
    const loupe = document.getElementById("loupe");
    w.finger = false;
    fingerNow(matchMedia("(any-pointer: coarse)").matches && !matchMedia("(any-pointer: fine)").matches);
    w.touch = null;
    w.loupeAt = null;
    w.drawLoupe = () => {
      const t = w.touch;
      if (!t || !onCanvas(t)) {
        loupe.hidden = true;
        w.loupeAt = null;
        return;
      }
      const [x, y] = at(t), r = canvas.getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
      // Three times the page's size on the screen, 144 x 108 CSS pixels, above the finger, or
      // beside it near the top of the screen.
      const cssWide = 144, cssHigh = 108, zoom = 3 * r.width / width, lift = 56;
      const pixels = zoom * ratio, shownWide = cssWide / zoom, shownHigh = cssHigh / zoom;
      loupe.width = Math.round(cssWide * ratio);
      loupe.height = Math.round(cssHigh * ratio);
      loupe.style.width = cssWide + "px";
      loupe.style.height = cssHigh + "px";
      let left = t.clientX - cssWide / 2, top = t.clientY - lift - cssHigh;
      if (top < 0) {
        top = t.clientY - cssHigh / 2;
        left = t.clientX > window.innerWidth / 2 ? t.clientX - lift - cssWide : t.clientX + lift;
      }
      loupe.style.left = Math.max(0, Math.min(window.innerWidth - cssWide, left)) + "px";
      loupe.style.top = Math.max(0, Math.min(window.innerHeight - cssHigh, top)) + "px";
      const g = loupe.getContext("2d", {alpha: false}), fromX = x + 0.5 - shownWide / 2, fromY = y + 0.5 - shownHigh / 2;
      g.fillStyle = "#000";
      g.fillRect(0, 0, loupe.width, loupe.height);
      g.imageSmoothingEnabled = false;
      g.setTransform(pixels, 0, 0, pixels, -fromX * pixels, -fromY * pixels);
      g.drawImage(w.page, 0, 0);
      // The mark: the pixel itself in a black and a white frame.
      g.setTransform(1, 0, 0, 1, 0, 0);
      const markX = (x - fromX) * pixels, markY = (y - fromY) * pixels;
      g.lineWidth = Math.max(1, ratio);
      g.strokeStyle = "#000";
      g.strokeRect(markX - g.lineWidth / 2, markY - g.lineWidth / 2, pixels + g.lineWidth, pixels + g.lineWidth);
      g.strokeStyle = "#fff";
      g.strokeRect(markX - 1.5 * g.lineWidth, markY - 1.5 * g.lineWidth, pixels + 3 * g.lineWidth, pixels + 3 * g.lineWidth);
      loupe.hidden = false;
      w.loupeAt = [x, y];
      w.loupeScale = pixels;
    };
    const touchEnds = (e, lifted) => {
      if (!w.touch || w.touch.pointerId !== e.pointerId) return;
      w.touch = null;
      w.drawLoupe();
      if (!lifted || !onCanvas(e)) return;
      push(move_event, ...at(e), 0);
      push(press_event, 1, 0);
      push(release_event, 1, 0);
    };
    canvas.addEventListener("pointermove", e => {
      if (e.pointerType === "touch") {
        if (w.touch && w.touch.pointerId === e.pointerId) {
          w.touch = e;
          w.drawLoupe();
        }
        return;
      }
      fingerNow(false);
      push(move_event, ...at(e), 0);
    });
    canvas.addEventListener("pointerdown", e => {
      startSound();
      e.preventDefault();
      canvas.setPointerCapture(e.pointerId);
      if (e.pointerType === "touch") {
        fingerNow(true);
        if (!w.touch) {
          w.touch = e;
          w.drawLoupe();
        }
        return;
      }
      fingerNow(false);
      push(move_event, ...at(e), 0);
      push(press_event, bit(e), 0);
    });
    canvas.addEventListener("pointerup", e => {
      if (e.pointerType === "touch") return touchEnds(e, true);
      push(move_event, ...at(e), 0);
      push(release_event, bit(e), 0);
    });
    canvas.addEventListener("pointercancel", e => {
      if (e.pointerType === "touch") return touchEnds(e, false);
      push(release_event, bit(e), 0);
    });
    canvas.addEventListener("contextmenu", e => e.preventDefault());
    // The page's area: the page's own box, less the line under it that asks a phone held
    // upright to turn (shown only then), whenever the window or the box changes (the footer
    // below it grows or shrinks).
    const sideways = document.getElementById("sideways"), main = canvas.parentElement;
    const area = () => {
      const ratio = window.devicePixelRatio || 1;
      push(area_event, Math.round(main.clientWidth * ratio), Math.round((main.clientHeight - sideways.offsetHeight) * ratio));
    };
    window.addEventListener("resize", area);
    new ResizeObserver(area).observe(main);
    area();

    // The worklet (keno_wave.js, beside the page) plays the blocks of samples that
    // keno_web_audio_block hands it. Until the browser lets the sound start (at the player's
    // first tap or key, which the game's first prompt asks for anyway), the notice line says
    // so, unless there is no sound to start. The sound is set up once the first frame is on
    // the screen (see keno_web_present): making an audio context takes the browser 5-15 ms,
    // which the welcome need not wait for, and the game plays no tone before it.
    const tapForSound = "Tap to turn the sound on";
    const noSound = () => {
      w.node = null;
      Module.unnotice(tapForSound);
      Module.notice("No sound: this browser cannot play the tones; the game goes on silently.");
    };
    w.setUpSound = () => {
      try {
        w.audio = new AudioContext({sampleRate: sample_rate, latencyHint: "interactive"});
        w.soundOn = () => {
          if (w.audio.state !== "running") return;
          w.soundStarted = true;
          Module.unnotice(tapForSound);
        };
        w.audio.addEventListener("statechange", w.soundOn);
        // A context the browser lets play runs within moments; one that waits for a gesture
        // stays suspended.
        setTimeout(() => {
          if (!w.soundStarted && w.node !== null && w.audio.state === "suspended") Module.notice(tapForSound);
        }, 250);
        w.audio.audioWorklet.addModule("keno_wave.js").then(() => {
          w.node = new AudioWorkletNode(w.audio, "keno-wave", {numberOfInputs: 0, outputChannelCount: [1]});
          w.node.connect(w.audio.destination);
        }, noSound);
      } catch (e) {
        noSound();
      }
    };
  },

  // Whether a key event of KeyboardEvent.code `code` is a game key, and which.
  keno_web_map_key: function(code, key) {
    Module.kenoWeb.keys.set(UTF8ToString(code), key);
  },

  // The page's place on the screen, as the layout has it: the canvas holds the page at its crisp
  // whole-number scale; the browser scales that, smoothly unless it is all there is, to the
  // place's size in device pixels.
  keno_web_lay_out: function(sharp_scale, w, h, crisp) {
    const k = Module.kenoWeb, canvas = document.getElementById("screen"), ratio = window.devicePixelRatio || 1;
    if (canvas.width !== k.page.width * sharp_scale) {
      canvas.width = k.page.width * sharp_scale;
      canvas.height = k.page.height * sharp_scale;
    }
    canvas.style.width = w / ratio + "px";
    canvas.style.height = h / ratio + "px";
    canvas.style.imageRendering = crisp ? "pixelated" : "auto";
    if (k.frames) k.show();
  },

  // The oldest queued event's kind (0: none) and values.
  keno_web_take_event: function(a, b) {
    const e = Module.kenoWeb.events.shift();
    if (!e) return 0;
    HEAP32[a >> 2] = e[1];
    HEAP32[b >> 2] = e[2];
    return e[0];
  },

  keno_web_present: function(pixels, width, height) {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    const w = Module.kenoWeb;
    w.context2d.putImageData(new ImageData(bytes, width, height), 0, 0);
    w.show();
    if (w.touch) w.drawLoupe();
    w.frames++;
    // After the first frame is painted: the animation frame comes before the paint, its
    // timeout after it.
    if (w.frames === 1) requestAnimationFrame(() => setTimeout(w.setUpSound));
    w.lastFrameAt = performance.now();
    if (w.firstFrames.length < 4) w.firstFrames.push(w.lastFrameAt);
  },

  // Resolves at performance.now() = until_ms, or at the next event of the page when for_input:
  // a timer to within 2 ms of the time, then message hops, so that the game's tones keep their
  // length to a fraction of a millisecond. One of the ASYNCIFY_IMPORTS.
  keno_web_sleep: function(until_ms, for_input) {
    return Asyncify.handleAsync(async () => {
      const w = Module.kenoWeb;
      if (!w.hop) {
        w.hop = new MessageChannel();
        w.hop.port1.onmessage = () => w.check();
      }
      await new Promise(resolve => {
        let timer = 0;
        const done = () => {
          clearTimeout(timer);
          w.wake = null;
          w.check = null;
          w.waitingForInput = false;
          resolve();
        };
        if (for_input) {
          w.wake = done;
          w.waitingForInput = true;
          if (w.events.length) return done();
        }
        w.check = () => {
          const left = until_ms - performance.now();
          if (left <= 0) done();
          else if (left > 2) timer = setTimeout(w.check, left - 2);
          else w.hop.port2.postMessage(0);
        };
        w.check();
      });
    });
  },

  // The audio context's frame now (-1 while it cannot play). A
  // context paused for silence starts again; until it does, its frame stands still, and what is
  // placed after it plays once it runs.
  keno_web_audio_frame: function() {
    const w = Module.kenoWeb;
    if (!w.node) return -1;
    if (w.paused) {
      w.paused = false;
      w.resuming = w.audio.resume().then(() => { w.resuming = null; }, () => { w.resuming = null; });
    }
    return w.audio.state === "running" || w.resuming ? w.audio.currentTime * w.audio.sampleRate : -1;
  },

  // Pauses a running audio context: a context that plays silence still costs its thread a
  // wake-up every 2.7 ms.
  keno_web_audio_pause: function() {
    const w = Module.kenoWeb;
    if (!w.node || w.paused || w.resuming || w.audio.state !== "running") return;
    w.paused = true;
    w.audio.suspend();
  },

  keno_web_audio_block: function(samples, count, frame) {
    const block = HEAPF32.slice(samples >> 2, (samples >> 2) + count);
    Module.kenoWeb.node.port.postMessage({frame: frame, samples: block}, [block.buffer]);
  },

  // The last tones, for measurements: [start, hz, µs long, when started, frame], the times on
  // the page's clock in ms (when the game's timeline starts the tone, and when it got to do
  // so), the frame of the audio context it was placed at (-1: no sound).
  keno_web_log_tone: function(start_ms, hz, micros, frame) {
    const tones = Module.kenoWeb.tones;
    tones.push([start_ms, hz, micros, performance.now(), frame]);
    if (tones.length > 4096) tones.shift();
  },

  // The session's recording as it is written, in byte blocks; "Download recording" saves them.
  keno_web_record: function(bytes, count) {
    const w = Module.kenoWeb = Module.kenoWeb || {};
    (w.recording = w.recording || []).push(HEAPU8.slice(bytes, bytes + count));
  },

  // The page's notice line (index.html).
  keno_web_notice: function(text) {
    Module.notice(UTF8ToString(text));
  },

  // The run has ended: the page offers "Play again" (index.html).
  keno_web_offer_again: function() {
    Module.offerAgain();
  },

  // The page's live region (#spoken, a polite log that is not seen): the game as it goes,
  // said once for each change, from `fields` (JSON: the game's fields as the headless state
  // dump names them) and `text` (the rows of the grid as they show on the page, one a line).
  // - A prompt: the rows of centred text that changed (the game centres a text at column
  //   41 - length / 2), when one of them is center_text.
  // - Each drawn number as it shows, and whether it is a hit: a game's draws are new; its
  //   slot_index is the last game's until it falls below 20 (and before the first game there
  //   are no draws, only the board's slots cleared one by one); number k shows once the game
  //   has gone on to the next one (or, for the last, once anything else changed).
  // - At the end of a game, when the menu bar is back: the draw, the hits, the win (the
  //   credits gained since the bet was charged) and the credits.
  // - The menu bar's choices when they change: the boxes' labels, text rows 56 and 57 of the
  //   board's grid.
  keno_web_speak: function(fields, text) {
    const s = JSON.parse(UTF8ToString(fields)), w = Module.kenoWeb;
    s.text = UTF8ToString(text).split("\n");
    const was = w.said || { text: [], menu: "", draws: "", game: null };
    const said = [];
    const centred = row => {
      const plain = row.replace(/[\u2500-\u257f]/g, " "), text = plain.trim();
      return text && plain.indexOf(text) === 40 - Math.floor(text.length / 2) ? text : "";
    };
    const prompts = s.text.filter((row, i) => row !== was.text[i]).map(centred).filter(t => t);
    if (prompts.includes(s.center_text.trim())) said.push(...prompts);

    const draws = s.draws.join(), picks = s.picks.slice(0, s.pick_count);
    let game = draws === was.draws ? was.game : { live: false, shown: 0, last: false, credits: 0, over: false };
    if (!game.live && s.slot_index < 20 && !s.draws.includes(0)) Object.assign(game, { live: true, credits: s.credits });
    if (game.live) {
      let shown = s.slot_index - 1;
      if (s.slot_index === 20) {
        shown = game.last ? 20 : 19;
        game.last = true;
      }
      for (let k = game.shown + 1; k <= shown; ++k) {
        const n = s.draws[k - 1];
        said.push(n + (picks.includes(n) ? " hit" : " miss"));
      }
      game.shown = Math.max(game.shown, shown);
    }

    let menu = "";
    if (s.text.length >= 57) {
      const labels = s.text[55].split("\u2502"), states = s.text[56].split("\u2502");
      menu = labels.map((label, i) => i % 2 ? (label + " " + (states[i] || "")).trim().replace(/\s+/g, " ") : "")
        .filter(t => t).join(", ");
    }
    if (menu && menu !== was.menu) {
      if (game.shown === 20 && !game.over) {
        const hits = s.draws.filter(n => picks.includes(n));
        said.push("Drawn " + s.draws.join(", ") + ". " + hits.length + " hits" + (hits.length ? ": " + hits.join(", ") : "") +
                  ". Won " + (s.credits - game.credits) + ". " + s.credits + " credits");
        game.over = true;
      }
      said.push(menu);
    }
    w.said = { text: s.text, menu, draws, game };
    if (!said.length) return;
    const log = document.getElementById("spoken"), line = document.createElement("p");
    line.textContent = said.map(t => (/[.!?,:;]$/.test(t) ? t : t + ".")).join(" ");
    log.append(line);
    while (log.childElementCount > 40) log.firstElementChild.remove();
  },

  // Shows the page's "Forget the saved picks": it removes everything in the picks folder
  // `dir`, from IndexedDB too (the sync ends even where IndexedDB fails), and reloads.
  keno_web_offer_forget__deps: ["$FS"],
  keno_web_offer_forget: function(dir) {
    const path = UTF8ToString(dir), button = document.getElementById("forget");
    const remove = at => {
      if (FS.isDir(FS.stat(at).mode)) {
        for (const name of FS.readdir(at)) if (name !== "." && name !== "..") remove(at + "/" + name);
        if (at !== path) FS.rmdir(at);
      } else {
        FS.unlink(at);
      }
    };
    button.hidden = false;
    button.addEventListener("click", () => {
      button.disabled = true;
      remove(path);
      FS.syncfs(false, () => location.reload());
    });
  },

  // The picks folder of this deployment of the game, as a string for the caller to free:
  // "/picks" and the page's folder on its site ("/picks" at the root, "/picks/games/keno" in
  // /games/keno/). IDBFS names the folder's database after it, so each deployment keeps picks
  // of its own, and the root's stay where they always were.
  keno_web_picks_folder__deps: ["$stringToNewUTF8"],
  keno_web_picks_folder: function() {
    return stringToNewUTF8("/picks" + new URL(".", location.href).pathname.replace(/\/$/, ""));
  },

  // Mounts IndexedDB at `dir` and loads what it holds; 0 when IndexedDB cannot be had (the
  // folder is then in memory only). The game's flush of a save waits for IndexedDB. One of the
  // ASYNCIFY_IMPORTS.
  // Departure: a save that IndexedDB refuses (storage refused, the quota full) is kept in
  // memory for this visit and the notice says the picks will not be kept, where the desktop
  // reports a failed flush as "Device I/O error": a browser that keeps nothing is no fault of
  // the game's, and the game plays on.
  keno_web_mount_picks__deps: ["$FS", "$IDBFS", "$MEMFS"],
  keno_web_mount_picks: function(dir, notice) {
    return Asyncify.handleAsync(async () => {
      const path = UTF8ToString(dir);
      const lost = UTF8ToString(notice);
      FS.mkdirTree(path);
      const opens = typeof indexedDB !== "undefined" && indexedDB !== null;
      if (!opens) {
        FS.mount(MEMFS, {}, path);
        return 0;
      }
      // IDBFS answers a write that fails, but not a transaction that IndexedDB aborts (as it
      // does at the commit when the quota is full): the abort, and any error, reach the
      // database as events, and end the sync too. Each sync ends once.
      const kept = Object.assign({}, IDBFS, {
        syncfs: (mount, populate, callback) => {
          let db = null;
          const failed = e => end(e.target.error || e.type);
          const end = error => {
            if (!callback) return;
            if (db) {
              db.removeEventListener("abort", failed);
              db.removeEventListener("error", failed);
            }
            if (error) Module.notice(lost);
            callback(null);
            callback = null;
          };
          IDBFS.getDB(mount.mountpoint, (error, opened) => {
            if (error || !opened) return end(error || "IndexedDB did not open");
            db = opened;
            db.addEventListener("abort", failed);
            db.addEventListener("error", failed);
            IDBFS.syncfs(mount, populate, end);
          });
        }
      });
      FS.mount(kept, {}, path);
      return await new Promise(resolve => FS.syncfs(true, error => resolve(error ? 0 : 1)));
    });
  },
});
