#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/host/frame.h"
#include "platform/host/key_table.h"
#include "platform/keys.h"
#include "platform/page.h"
#include "platform/host/page_layout.h"
#include "platform/host/shown_text.h"
#include "platform/palette.h"

// The browser's side, in keno_web.js (emscripten's --js-library), which says what each does;
// the page's state lives in Module.kenoWeb.
extern "C" {
void keno_web_open(int width, int height, int sample_rate, int key, int move, int press, int release, int area, int finger);
void keno_web_map_key(const char* code, int key);
void keno_web_lay_out(int sharp_scale, int w, int h, int crisp);
int keno_web_take_event(int* a, int* b);
void keno_web_present(const uint32_t* pixels, int width, int height);
void keno_web_sleep(double until_ms, int for_input);  // yields to the browser (asyncify)
double keno_web_audio_frame();
void keno_web_audio_pause();
void keno_web_audio_block(const float* samples, int count, double frame);
void keno_web_log_tone(double start_ms, int hz, double micros, double frame);
void keno_web_record(const char* bytes, int count);
void keno_web_notice(const char* text);
void keno_web_offer_again();
char* keno_web_picks_folder();
int keno_web_mount_picks(const char* dir, const char* notice);  // yields to the browser (asyncify)
void keno_web_offer_forget(const char* dir);
void keno_web_speak(const char* fields, const char* text);
}

namespace keno {
namespace {

// A game key as the page's events carry it: its character, or this plus its scan code.
constexpr int kExtended = 256;

// The kinds of the page's events, as keno_web_take_event returns them (0: none). This is their
// one list: keno_web_open hands keno_web.js each kind's number.
enum EventKind { kNone = 0, kKey, kMove, kPress, kRelease, kArea, kFinger };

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
// Waits that do not sleep still yield this often, so that the page stays alive.
constexpr int64_t kYieldMicros = 16'667;
// A wait for input with nothing to do sleeps this long at a time (any event ends it).
constexpr int64_t kLongSleepMicros = 3'600'000'000;

}  // namespace

std::filesystem::path MountPicksFolder() {
    static constexpr const char* kNotLost = "Picks will not be kept: this browser does not let the game store them.";
    const std::unique_ptr<char, decltype(&std::free)> named(keno_web_picks_folder(), &std::free);
    const std::filesystem::path folder = named.get();
    if (!keno_web_mount_picks(folder.c_str(), kNotLost)) ShowNotice(kNotLost);
    return folder;
}

void OfferToForgetPicks(const std::filesystem::path& folder) { keno_web_offer_forget(folder.c_str()); }

void ShowNotice(const std::string& text) { keno_web_notice(text.c_str()); }

void OfferToPlayAgain() { keno_web_offer_again(); }

void AppendToRecording(std::string_view bytes) { keno_web_record(bytes.data(), static_cast<int>(bytes.size())); }

WebBackend::WebBackend(GameFieldsWriter game_fields)
    : game_fields_(std::move(game_fields)), frame_(kPageWidth * kPageHeight, kAbgr[0]) {
    keno_web_open(kPageWidth, kPageHeight, kSampleRate, kKey, kMove, kPress, kRelease, kArea, kFinger);
    // The page's audio context, once the page has made it, runs until it is paused.
    tones_.Opened(NowMicros());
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
    // The page's area: the first layout. The first draw is the page the game has drawn by its
    // first wait (the welcome), so that no empty frame comes before it.
    TakeEvents();
}

void WebBackend::WaitUntil(int64_t t_us) {
    for (;;) {
        TakeEvents();
        FeedSound();
        const int64_t now = NowMicros();
        if (now >= t_us && now - last_yield_us_ < kYieldMicros) return;
        int64_t wake = std::min(t_us, now + kFeedMicros);
        if (tones_.Idle()) wake = tones_.Running() ? std::min(t_us, tones_.StopAt()) : t_us;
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
        if (tones_.Idle()) wake = tones_.Running() ? tones_.StopAt() : now + kLongSleepMicros;
        Yield(wake, true);
    }
}

double WebBackend::PageMillis(int64_t t_us) {
    return emscripten_get_now() + static_cast<double>(t_us - NowMicros()) / 1000;
}

void WebBackend::Yield(int64_t t_us, bool for_input) {
    if (tones_.ShouldStop(NowMicros())) {
        keno_web_audio_pause();
        tones_.Stopped();
    }
    if (Attached() && (!shown_ || *shown_ != Showing())) Present();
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
        if (kind == kFinger) {
            finger_ = a != 0;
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

// Departure: after a touch the pointer the driver shows is not drawn (until a mouse or pen
// moves): a finger needs no arrow, and one would cover the number just picked. The driver's
// state, and so the game, is the same either way.
FrameShown WebBackend::Showing() const {
    FrameShown shown = NowShowing(Core());
    if (finger_) shown.pointer.visible = false;
    return shown;
}

void WebBackend::Present() {
    const FrameShown shown = Showing();
    ComposeFrame(Core().CurrentPage(), shown.pointer, kAbgr, frame_);
    keno_web_present(frame_.data(), kPageWidth, kPageHeight);
    if (!shown_ || shown_->generation != shown.generation) Speak();
    shown_ = shown;
}

// The fields as ordered JSON, whose writer the recording's digest has already brought into
// the build; the rows one to a line.
void WebBackend::Speak() {
    nlohmann::json fields = nlohmann::json::object();
    if (game_fields_) game_fields_(fields);
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    for (const auto& [name, value] : fields.items()) state[name] = value;
    std::string text;
    for (const std::string& row : ShownText(Core().CurrentPage())) text += row + '\n';
    keno_web_speak(state.dump().c_str(), text.c_str());
}

void WebBackend::StartTone(int hz, double, int64_t start_us, int64_t end_us) { Schedule({hz, start_us, end_us}); }

void WebBackend::StartAlert(int64_t start_us) { Schedule(ToneDevice::Alert(start_us)); }

// Asking for the audio clock's frame resumes a paused context, so it is asked only for a
// tone the context takes; one it does not take is logged as placed nowhere.
void WebBackend::Schedule(const ToneDevice::Tone& tone) {
    const double start_ms = PageMillis(tone.start_us), micros = static_cast<double>(tone.end_us - tone.start_us);
    const double frame_now = tones_.Takes(tone.hz) ? keno_web_audio_frame() : -1;
    if (frame_now < 0) {
        keno_web_log_tone(start_ms, tone.hz, micros, -1);
        return;
    }
    const int64_t now = NowMicros();
    if (!tones_.Running()) tones_.Resumed(now);
    auto frame_at = [&](int64_t t_us) {
        return std::llround(frame_now + static_cast<double>(t_us - now) * kSamplesPerMicro) + kLeadFrames;
    };
    const ToneChain::Placed placed = tones_.Place(
        tone, {frame_at(tone.start_us), frame_at(tone.end_us), tones_.Position(), kSamplesPerMicro});
    keno_web_log_tone(start_ms, tone.hz, micros, static_cast<double>(placed.start));
    FeedSound();
}

// The wave is rendered up to the end of the tones scheduled (no further than kAheadFrames
// ahead of the audio clock), so that a tone joining the last one finds its start unrendered.
// The release after that end is rendered from a copy of the wave, to be replaced by the
// joining tone; once the game is well past the end, no tone joins and the release is the
// wave's own.
void WebBackend::FeedSound() {
    if (tones_.Idle()) return;
    const double frame_now = keno_web_audio_frame();
    if (frame_now < 0) return;
    const int64_t position = tones_.Position();
    const bool over = NowMicros() > tones_.Chain().EndMicros() + kJoinMicros;
    int64_t until = std::min(std::llround(frame_now) + kAheadFrames, tones_.Chain().EndSample());
    if (over) until = std::max(until, position + kReleaseFrames);
    tones_.NoteSound(NowMicros());
    if (until > position) Post(tones_.Wave(), until - position);
    if (!over && !tones_.Idle()) {
        SquareWave release = tones_.Wave();
        Post(release, kReleaseFrames);
    }
}

void WebBackend::Post(SquareWave& wave, int64_t count) {
    const int64_t frame = wave.Position() + tones_.Offset();
    samples_.resize(static_cast<std::size_t>(count));
    floats_.resize(static_cast<std::size_t>(count));
    wave.Render(samples_.data(), static_cast<int>(count));
    std::transform(samples_.begin(), samples_.end(), floats_.begin(), [](int16_t s) { return s / 32768.0f; });
    keno_web_audio_block(floats_.data(), static_cast<int>(count), static_cast<double>(frame));
}

}  // namespace keno
