#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/host/frame.h"
#include "platform/host/key_table.h"
#include "platform/keys.h"
#include "platform/page.h"
#include "platform/host/page_layout.h"
#include "platform/palette.h"

// The browser's side, kept together: the page's state lives in Module.kenoWeb.

// The canvas, the event listeners and the sound. Events wait in a queue of
// [kind, a, b] until a wait takes them: 1 a key (a: character, or 256 + scan code),
// 2 the pointer moved to (a, b), 3 buttons pressed, 4 buttons released (a: the bits),
// 5 the page's area is now a x b device pixels. The page itself is drawn on a 640 x 480
// canvas of its own (w.page) and shown on the screen's canvas by the layout.
EM_JS(void, keno_web_open, (int width, int height, int sample_rate), {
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
        if (w.audio && w.audio.state === "suspended" && !w.paused) w.audio.resume();
    };
    window.addEventListener("keydown", e => {
        startSound();
        if ((e.ctrlKey || e.metaKey || e.altKey) && !e.getModifierState("AltGraph")) return;
        let key = w.keys.get(e.code);
        if (key === undefined && e.key.length === 1 && e.key.charCodeAt(0) >= 32 && e.key.charCodeAt(0) <= 126)
            key = e.key.charCodeAt(0);
        if (key === undefined) return;
        e.preventDefault();
        push(1, key, 0);
    });
    const at = e => {
        const r = canvas.getBoundingClientRect();
        return [Math.floor((e.clientX - r.left) * width / r.width), Math.floor((e.clientY - r.top) * height / r.height)];
    };
    const bit = e => (e.pointerType === "mouse" ? [1, 4, 2][e.button] || 0 : 1);
    canvas.addEventListener("pointermove", e => push(2, ...at(e), 0));
    canvas.addEventListener("pointerdown", e => {
        startSound();
        e.preventDefault();
        canvas.setPointerCapture(e.pointerId);
        push(2, ...at(e), 0);
        push(3, bit(e), 0);
    });
    canvas.addEventListener("pointerup", e => {
        push(2, ...at(e), 0);
        push(4, bit(e), 0);
    });
    canvas.addEventListener("pointercancel", e => push(4, bit(e), 0));
    canvas.addEventListener("contextmenu", e => e.preventDefault());
    const area = () => {
        const main = canvas.parentElement, ratio = window.devicePixelRatio || 1;
        push(5, Math.round(main.clientWidth * ratio), Math.round(main.clientHeight * ratio));
    };
    window.addEventListener("resize", area);
    area();

    // The worklet plays the wave as the game renders it: blocks of samples placed at their
    // frame of the audio context, silence where there is none; a block replaces what earlier
    // blocks held from its frame on.
    const worklet = "class KenoWave extends AudioWorkletProcessor {" +
        "constructor() {" +
        "  super();" +
        "  this.blocks = [];" +
        "  this.port.onmessage = e => {" +
        "    const m = e.data;" +
        "    for (const b of this.blocks) if (b.frame + b.samples.length > m.frame) b.samples = b.samples.subarray(0, Math.max(0, m.frame - b.frame));" +
        "    this.blocks.push(m);" +
        "  };" +
        "}" +
        "process(inputs, outputs) {" +
        "  const out = outputs[0][0], from = currentFrame, to = from + out.length;" +
        "  while (this.blocks.length && this.blocks[0].frame + this.blocks[0].samples.length <= from) this.blocks.shift();" +
        "  for (const b of this.blocks) {" +
        "    if (b.frame >= to) break;" +
        "    for (let f = Math.max(from, b.frame); f < Math.min(to, b.frame + b.samples.length); ++f) out[f - from] = b.samples[f - b.frame];" +
        "  }" +
        "  return true;" +
        "} }" +
        "registerProcessor(\"keno-wave\", KenoWave);";
    const noSound = () => {
        w.node = null;
        Module.notice("No sound: this browser cannot play the tones; the game goes on silently.");
    };
    try {
        w.audio = new AudioContext({sampleRate: sample_rate, latencyHint: "interactive"});
        const url = URL.createObjectURL(new Blob([worklet], {type: "application/javascript"}));
        w.audio.audioWorklet.addModule(url).then(() => {
            w.node = new AudioWorkletNode(w.audio, "keno-wave", {numberOfInputs: 0, outputChannelCount: [1]});
            w.node.connect(w.audio.destination);
        }, noSound);
    } catch (e) {
        noSound();
    }
});

// Whether a key event of KeyboardEvent.code `code` is a game key, and which.
EM_JS(void, keno_web_map_key, (const char* code, int key), { Module.kenoWeb.keys.set(UTF8ToString(code), key); });

// The page's place on the screen, as the layout has it: the canvas holds the page at its crisp
// whole-number scale; the browser scales that, smoothly unless it is all there is, to the
// place's size in device pixels.
EM_JS(void, keno_web_lay_out, (int sharp_scale, int w, int h, int crisp), {
    const k = Module.kenoWeb, canvas = document.getElementById("screen"), ratio = window.devicePixelRatio || 1;
    if (canvas.width !== k.page.width * sharp_scale) {
        canvas.width = k.page.width * sharp_scale;
        canvas.height = k.page.height * sharp_scale;
    }
    canvas.style.width = w / ratio + "px";
    canvas.style.height = h / ratio + "px";
    canvas.style.imageRendering = crisp ? "pixelated" : "auto";
    k.show();
});

// The oldest queued event's kind (0: none) and values.
EM_JS(int, keno_web_take_event, (int* a, int* b), {
    const e = Module.kenoWeb.events.shift();
    if (!e) return 0;
    HEAP32[a >> 2] = e[1];
    HEAP32[b >> 2] = e[2];
    return e[0];
});

EM_JS(void, keno_web_present, (const uint32_t* pixels, int width, int height), {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    const w = Module.kenoWeb;
    w.context2d.putImageData(new ImageData(bytes, width, height), 0, 0);
    w.show();
    w.frames++;
    w.lastFrameAt = performance.now();
    if (w.firstFrames.length < 4) w.firstFrames.push(w.lastFrameAt);
});

// Resolves at performance.now() = until_ms, or at the next event of the page when for_input:
// a timer to within 2 ms of the time, then message hops, so that the game's tones keep their
// length to a fraction of a millisecond.
EM_ASYNC_JS(void, keno_web_sleep, (double until_ms, int for_input), {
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

// The audio context's frame now (-1 while it cannot play). A
// context paused for silence starts again; until it does, its frame stands still, and what is
// placed after it plays once it runs.
EM_JS(double, keno_web_audio_frame, (), {
    const w = Module.kenoWeb;
    if (!w.node) return -1;
    if (w.paused) {
        w.paused = false;
        w.resuming = w.audio.resume().then(() => { w.resuming = null; }, () => { w.resuming = null; });
    }
    return w.audio.state === "running" || w.resuming ? w.audio.currentTime * w.audio.sampleRate : -1;
});

// Pauses a running audio context: a context that plays silence still costs its thread a
// wake-up every 2.7 ms.
EM_JS(void, keno_web_audio_pause, (), {
    const w = Module.kenoWeb;
    if (!w.node || w.paused || w.resuming || w.audio.state !== "running") return;
    w.paused = true;
    w.audio.suspend();
});

EM_JS(void, keno_web_audio_block, (const float* samples, int count, double frame), {
    const block = HEAPF32.slice(samples >> 2, (samples >> 2) + count);
    Module.kenoWeb.node.port.postMessage({frame: frame, samples: block}, [block.buffer]);
});

// The last tones, for measurements: [start, hz, µs long, when started, frame], the times on
// the page's clock in ms (when the game's timeline starts the tone, and when it got to do
// so), the frame of the audio context it was placed at (-1: no sound).
EM_JS(void, keno_web_log_tone, (double start_ms, int hz, double micros, double frame), {
    const tones = Module.kenoWeb.tones;
    tones.push([start_ms, hz, micros, performance.now(), frame]);
    if (tones.length > 4096) tones.shift();
});

// The session's recording as it is written, in byte blocks; "Download recording" saves them.
EM_JS(void, keno_web_record, (const char* bytes, int count), {
    const w = Module.kenoWeb = Module.kenoWeb || {};
    (w.recording = w.recording || []).push(HEAPU8.slice(bytes, bytes + count));
});

// The page's notice line (index.html).
EM_JS(void, keno_web_notice, (const char* text), { Module.notice(UTF8ToString(text)); });

// Mounts IndexedDB at `dir` and loads what it holds; 0 when IndexedDB cannot be had (the
// folder is then in memory only). The game's flush of a save waits for IndexedDB.
// Departure: a save that IndexedDB refuses (storage refused, the quota full) is kept in
// memory for this visit and the notice says the picks will not be kept, where the desktop
// reports a failed flush as "Device I/O error": a browser that keeps nothing is no fault of
// the game's, and the game plays on.
EM_ASYNC_JS(int, keno_web_mount_picks, (const char* dir, const char* notice), {
    const path = UTF8ToString(dir);
    const lost = UTF8ToString(notice);
    FS.mkdirTree(path);
    const opens = typeof indexedDB !== "undefined" && indexedDB !== null;
    if (!opens) {
        FS.mount(MEMFS, {}, path);
        return 0;
    }
    const kept = Object.assign({}, IDBFS, {
        syncfs: (mount, populate, callback) => IDBFS.syncfs(mount, populate, error => {
            if (error) Module.notice(lost);
            callback(null);
        })
    });
    FS.mount(kept, {}, path);
    return await new Promise(resolve => FS.syncfs(true, error => resolve(error ? 0 : 1)));
});

namespace keno {
namespace {

// A game key as the page's events carry it: its character, or this plus its scan code.
constexpr int kExtended = 256;

enum EventKind { kNone = 0, kKey = 1, kMove = 2, kPress = 3, kRelease = 4, kArea = 5 };

constexpr int kSampleRate = SquareWave::kSampleRate;
constexpr double kSamplesPerMicro = kSampleRate / 1e6;
// A tone is placed this far past the audio clock's frame of its start: the clock moves in
// render quanta of 128 frames, and the block must reach the worklet before it plays.
constexpr int64_t kLeadFrames = 1'024;
// The worklet is fed this far ahead of the audio clock; the waits wake this often while
// there is sound to feed.
constexpr int64_t kAheadFrames = 12'000;
constexpr int64_t kFeedMicros = 100'000;
// The wave's release after a tone (the 2 ms ramp and the step filter's delay), rendered in
// full. A tone that joins the last one is started at most this long after the last one's end.
constexpr int64_t kReleaseFrames = 256;
constexpr int64_t kJoinMicros = 50'000;
// Audio that has had nothing to play for this long is paused, so that a game waiting in a
// menu costs no wake-ups; the next tone starts it again.
constexpr int64_t kIdlePauseMicros = 1'000'000;
// Waits that do not sleep still yield this often, so that the page stays alive.
constexpr int64_t kYieldMicros = 16'667;
// A wait for input with nothing to do sleeps this long at a time (any event ends it).
constexpr int64_t kLongSleepMicros = 3'600'000'000;

}  // namespace

std::filesystem::path MountPicksFolder() {
    static constexpr const char* kFolder = "/picks";
    static constexpr const char* kNotLost = "Picks will not be kept: this browser does not let the game store them.";
    if (!keno_web_mount_picks(kFolder, kNotLost)) ShowNotice(kNotLost);
    return kFolder;
}

void ShowNotice(const std::string& text) { keno_web_notice(text.c_str()); }

void AppendToRecording(std::string_view bytes) { keno_web_record(bytes.data(), static_cast<int>(bytes.size())); }

WebBackend::WebBackend() : frame_(kPageWidth * kPageHeight, kAbgr[0]), wave_(SquareWave::kFullPeak) {
    keno_web_open(kPageWidth, kPageHeight, kSampleRate);
    // The key table's keys by KeyboardEvent.code. The browser's own keys (Backspace back, Tab
    // focus, the arrows scrolling, F1 help) are the game's while the page has the focus; keys
    // held with Ctrl, Alt or the system key stay the browser's.
    // Departure: F11 and F12 stay the browser's too (its full screen and its tools), as they
    // are the window's on the desktop; the page's buttons give full screen and a picture.
    for (const KeyFacts& k : kKeyTable) {
        const int key = k.character != 0 ? k.character : kExtended + k.scan_code;
        for (std::string_view code : k.browser)
            if (!code.empty()) keno_web_map_key(std::string(code).c_str(), key);
    }
    TakeEvents();  // the page's area: the first layout
    keno_web_present(frame_.data(), kPageWidth, kPageHeight);
}

void WebBackend::WaitUntil(int64_t t_us) {
    for (;;) {
        TakeEvents();
        FeedSound();
        const int64_t now = NowMicros();
        if (now >= t_us && now - last_yield_us_ < kYieldMicros) return;
        int64_t wake = std::min(t_us, now + kFeedMicros);
        if (wave_.Idle()) wake = audio_paused_ ? t_us : std::min(t_us, last_sound_us_ + kIdlePauseMicros);
        Yield(wake, false);
        if (NowMicros() >= t_us) {
            TakeEvents();
            return;
        }
    }
}

void WebBackend::WaitForInput() {
    for (;;) {
        if (TakeEvents()) return;
        FeedSound();
        const int64_t now = NowMicros();
        int64_t wake = now + kFeedMicros;
        if (wave_.Idle()) wake = audio_paused_ ? now + kLongSleepMicros : last_sound_us_ + kIdlePauseMicros;
        Yield(wake, true);
    }
}

double WebBackend::PageMillis(int64_t t_us) {
    return emscripten_get_now() + static_cast<double>(t_us - NowMicros()) / 1000;
}

void WebBackend::Yield(int64_t t_us, bool for_input) {
    if (wave_.Idle() && !audio_paused_ && NowMicros() - last_sound_us_ >= kIdlePauseMicros) {
        keno_web_audio_pause();
        audio_paused_ = true;
    }
    if (Attached() && (!shown_ || *shown_ != NowShowing(Core()))) Present();
    keno_web_sleep(PageMillis(t_us), for_input);
    last_yield_us_ = NowMicros();
}

bool WebBackend::TakeEvents() {
    bool input = false;
    int a = 0, b = 0;
    while (const int kind = keno_web_take_event(&a, &b)) {
        if (kind == kArea) {
            // The page fills the browser's window as the desktop's fills its own, by the same layout.
            const PageLayout layout = LayOutPage(a, b, false);
            keno_web_lay_out(layout.sharp_scale, layout.w, layout.h, layout.Crisp());
            continue;
        }
        if (!Attached()) continue;
        switch (kind) {
        case kKey:
            Input().PushKey(a >= kExtended ? ExtendedKey(a - kExtended) : CharacterKey(static_cast<char>(a)));
            input = true;
            break;
        case kMove: Input().MovePointer(a, b); break;
        case kPress:
            Input().PressButtons(a);
            input = true;
            break;
        case kRelease:
            Input().ReleaseButtons(a);
            input = true;
            break;
        default: break;
        }
    }
    return input;
}

void WebBackend::Present() {
    const FrameShown shown = NowShowing(Core());
    ComposeFrame(Core().ThePage(), shown.pointer, kAbgr, frame_);
    keno_web_present(frame_.data(), kPageWidth, kPageHeight);
    shown_ = shown;
}

void WebBackend::StartTone(int hz, double, int64_t start_us, int64_t end_us) { Schedule(hz, start_us, end_us); }

void WebBackend::StartAlert(int64_t start_us) { Schedule(SquareWave::kAlertHz, start_us, start_us + kAlertMicros); }

void WebBackend::Schedule(int hz, int64_t start_us, int64_t end_us) {
    const double start_ms = PageMillis(start_us), micros = static_cast<double>(end_us - start_us);
    const double frame_now = keno_web_audio_frame();
    if (frame_now < 0) {
        keno_web_log_tone(start_ms, hz, micros, -1);
        return;
    }
    const int64_t now = NowMicros();
    auto frame_at = [&](int64_t t_us) {
        return std::llround(frame_now + static_cast<double>(t_us - now) * kSamplesPerMicro) + kLeadFrames;
    };
    const ToneChain::Placed tone = chain_.Place(
        start_us, end_us, {frame_at(start_us), frame_at(end_us), wave_.Position() + offset_, kSamplesPerMicro});
    // Silence past the wave's end need not be rendered: its timeline moves on.
    if (wave_.Idle()) offset_ = std::max(offset_, tone.start - wave_.Position());
    keno_web_log_tone(start_ms, hz, micros, static_cast<double>(tone.start));
    if (hz <= SquareWave::kMaxAudibleHz && tone.end > tone.start) {
        wave_.Add({tone.start - offset_, tone.end - offset_, hz});
        audio_paused_ = false;
    }
    FeedSound();
}

// The wave is rendered up to the end of the tones scheduled (no further than kAheadFrames
// ahead of the audio clock), so that a tone joining the last one finds its start unrendered.
// The release after that end is rendered from a copy of the wave, to be replaced by the
// joining tone; once the game is well past the end, no tone joins and the release is the
// wave's own.
void WebBackend::FeedSound() {
    if (wave_.Idle()) return;
    const double frame_now = keno_web_audio_frame();
    if (frame_now < 0) return;
    const int64_t position = wave_.Position() + offset_;
    const bool over = NowMicros() > chain_.EndMicros() + kJoinMicros;
    int64_t until = std::min(std::llround(frame_now) + kAheadFrames, chain_.EndSample());
    if (over) until = std::max(until, position + kReleaseFrames);
    last_sound_us_ = NowMicros();
    if (until > position) Post(wave_, until - position);
    if (!over && !wave_.Idle()) {
        SquareWave release = wave_;
        Post(release, kReleaseFrames);
    }
}

void WebBackend::Post(SquareWave& wave, int64_t count) {
    const int64_t frame = wave.Position() + offset_;
    samples_.resize(static_cast<std::size_t>(count));
    floats_.resize(static_cast<std::size_t>(count));
    wave.Render(samples_.data(), static_cast<int>(count));
    std::transform(samples_.begin(), samples_.end(), floats_.begin(), [](int16_t s) { return s / 32768.0f; });
    keno_web_audio_block(floats_.data(), static_cast<int>(count), static_cast<double>(frame));
}

}  // namespace keno
