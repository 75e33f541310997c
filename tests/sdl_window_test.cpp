// The desktop backend in a real window (run under a virtual X server): what the window shows,
// how events (pushed, and real ones from xdotool) reach the keyboard queue and the mouse
// driver, full screen, screenshots, frame pacing, the ways the game is ended, and the
// samples the tones put on the sound device.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "spectrum.h"

namespace keno {
namespace {

class SdlBackendTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        SDL_SetEventFilter(nullptr, nullptr);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

struct Session {
    explicit Session(const SdlOptions& options) : backend(options) { backend.Attach(platform); }
    SdlBackend backend;
    Platform platform{backend, PlatformSetup{}};
};

// A connection to the virtual X server now and then fails at once; the next one works.
std::unique_ptr<Session> Open(const SdlOptions& options = {}) {
    for (int attempt = 1;; ++attempt) {
        try {
            return std::make_unique<Session>(options);
        } catch (const std::runtime_error&) {
            if (attempt == 5) throw;
        }
    }
}

// A palette colour as the window shows it, without alpha.
uint32_t Shade(int color) {
    const Rgb c = kVgaPalette[color];
    return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}

struct Frame {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // The colour (without alpha) at a window pixel.
    uint32_t At(int x, int y) const { return pixels[y * width + x] & 0xFFFFFF; }
};

Frame ReadFrame(SdlBackend& backend) {
    Frame frame;
    SDL_GetRendererOutputSize(SDL_GetRenderer(backend.Window()), &frame.width, &frame.height);
    frame.pixels = backend.ReadWindowPixels();
    return frame;
}

void Resize(SdlBackend& backend, int width, int height) {
    SDL_SetWindowSize(backend.Window(), width, height);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(backend.Window()), &w, &h);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
}

// Yellow text at the top left on a page painted blue up to the text.
void DrawScene(Page& page) {
    page.SetGraphicsMode();
    page.SetColor(14);
    page.PrintText("HELLO", false);
    page.Paint(320, 240, 1, 14);
}

void ShowPointer(MouseDriver& mouse) {
    mouse.Call({.ax = 0});  // centres the pointer at (320, 240)
    mouse.Call({.ax = 1});
}

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void PushKey(SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = code;
    event.key.keysym.mod = mod;
    Push(event);
}

void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    Push(event);
}

// The mouse of the pushed events. The virtual X server's own pointer also sends events (when
// the window appears under it); a filter keeps those out so the test alone moves the mouse.
constexpr Uint32 kTestMouse = 7;

int OnlyTestMouse(void*, SDL_Event* event) {
    switch (event->type) {
    case SDL_MOUSEMOTION: return event->motion.which == kTestMouse;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event->button.which == kTestMouse;
    default: return 1;
    }
}

void PushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.which = kTestMouse;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

void PushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = kTestMouse;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

// In a 1400 x 1000 window the page is shown at twice its size from (60, 20).
constexpr int kLeft = 60, kTop = 20, kScale = 2;

TEST_F(SdlBackendTest, ShowsThePageAtTheLargestWholeScaleWithBlackBarsAndThePointer) {
    const auto session = Open();
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    Resize(backend, 1400, 1000);
    DrawScene(platform.page);
    ShowPointer(platform.mouse);
    backend.Present(platform.page);

    const Frame frame = ReadFrame(backend);
    int mismatches = 0;
    std::string first;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const int px = (x - kLeft) / kScale, py = (y - kTop) / kScale;
            const bool on_page = x >= kLeft && y >= kTop && px < kPageWidth && py < kPageHeight;
            if (on_page && px >= 320 && px < 332 && py >= 240 && py < 257) continue;  // the pointer
            const uint32_t want = on_page ? Shade(platform.page.Pixel(px, py)) : 0;
            if (frame.At(x, y) != want && mismatches++ == 0)
                first = "window (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    EXPECT_EQ(mismatches, 0) << "first at " << first;

    // The palette itself: the blue background and the yellow of the text.
    EXPECT_EQ(frame.At(kLeft + kScale * 600, kTop + kScale * 400), 0x0000AAu);
    int yellow = 0;
    for (int y = kTop; y < kTop + kScale * 16; ++y)
        for (int x = kLeft; x < kLeft + kScale * 40; ++x) yellow += frame.At(x, y) == 0xFFFF55u;
    EXPECT_GT(yellow, 0);

    // The pointer over the blue: a black tip and a white inside, scaled with the page.
    ASSERT_EQ(platform.page.Pixel(321, 243), 1);
    EXPECT_EQ(frame.At(kLeft + kScale * 320, kTop + kScale * 240), 0x000000u);
    EXPECT_EQ(frame.At(kLeft + kScale * 321 + 1, kTop + kScale * 243 + 1), 0xFFFFFFu);

    platform.mouse.Call({.ax = 2});
    backend.Present(platform.page);
    EXPECT_EQ(ReadFrame(backend).At(kLeft + kScale * 321, kTop + kScale * 243), 0x0000AAu);
}

TEST_F(SdlBackendTest, TheWindowNeverGetsSmallerThanThePage) {
    const auto session = Open();
    SDL_Window* window = session->backend.Window();
    SDL_SetWindowSize(window, 480, 300);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, kPageWidth);
    EXPECT_EQ(h, kPageHeight);
    SDL_GetWindowMinimumSize(window, &w, &h);
    EXPECT_EQ(w, kPageWidth);
    EXPECT_EQ(h, kPageHeight);
}

TEST_F(SdlBackendTest, EventsReachTheKeyQueueAndTheMouseDriver) {
    const auto session = Open();
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    SDL_SetEventFilter(OnlyTestMouse, nullptr);
    Resize(backend, 1400, 1000);
    DrawScene(platform.page);
    ShowPointer(platform.mouse);

    PushText("a");
    PushKey(SDLK_UP, SDL_SCANCODE_UP);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kLeft + kScale * 100 + 1, kTop + kScale * 50 + 1);
    backend.WaitForInput();
    EXPECT_EQ(platform.keys, KeyQueue({"a", ExtendedKey(scan::kUp)}));
    MouseRegisters status = platform.mouse.Call({.ax = 3});
    EXPECT_EQ(status.bx, 1);
    EXPECT_EQ(status.cx, 100);
    EXPECT_EQ(status.dx, 50);

    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, kLeft + kScale * 100, kTop + kScale * 50);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, kLeft + kScale * 100, kTop + kScale * 50);
    PushMotion(kLeft + kScale * 200, kTop + kScale * 300);
    backend.WaitForInput();
    backend.WaitUntil(backend.NowMicros() + 50'000);
    status = platform.mouse.Call({.ax = 3});
    EXPECT_EQ(status.bx, 2);
    EXPECT_EQ(status.cx, 200);
    EXPECT_EQ(status.dx, 300);

    // A pointer outside the page stays on its edge; moving it is no input, but it is shown.
    PushMotion(5, 995);
    backend.WaitUntil(backend.NowMicros() + 50'000);
    status = platform.mouse.Call({.ax = 3});
    EXPECT_EQ(status.cx, 0);
    EXPECT_EQ(status.dx, kPageHeight - 1);

    // Waiting presented the pointer where it went.
    PushMotion(kLeft + kScale * 200, kTop + kScale * 300);
    backend.WaitUntil(backend.NowMicros() + 50'000);
    const Frame frame = ReadFrame(backend);
    EXPECT_EQ(frame.At(kLeft + kScale * 200, kTop + kScale * 300), 0x000000u);
    EXPECT_EQ(frame.At(kLeft + kScale * 201, kTop + kScale * 303), 0xFFFFFFu);
    EXPECT_EQ(frame.At(kLeft + kScale * 321, kTop + kScale * 243), 0x0000AAu);
}

TEST_F(SdlBackendTest, KeysWithoutCharactersAndControlKeys) {
    const auto session = Open();
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;

    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    PushKey(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
    PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
    PushKey(SDLK_F1, SDL_SCANCODE_F1);
    PushKey(SDLK_F10, SDL_SCANCODE_F10);
    PushKey(SDLK_HOME, SDL_SCANCODE_HOME);
    PushKey(SDLK_END, SDL_SCANCODE_END);
    PushKey(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP);
    backend.WaitForInput();
    EXPECT_EQ(platform.keys, KeyQueue({"\r", "\r", "\x1B", "\b", "\t", ExtendedKey(59), ExtendedKey(68),
                                       ExtendedKey(71), ExtendedKey(79), ExtendedKey(73)}));
    platform.keys.clear();

    PushKey(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN);
    PushKey(SDLK_INSERT, SDL_SCANCODE_INSERT);
    PushKey(SDLK_DELETE, SDL_SCANCODE_DELETE);
    PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT);
    PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    PushKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
    // Letters come as text, modifiers alone are nothing, F11 and Alt+Enter switch full screen.
    PushKey(SDLK_a, SDL_SCANCODE_A);
    PushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDLK_F11, SDL_SCANCODE_F11);
    // Characters outside printable ASCII are dropped.
    PushText("Z1 \xC3\xA9~");
    backend.WaitForInput();
    EXPECT_EQ(platform.keys, KeyQueue({ExtendedKey(81), ExtendedKey(82), ExtendedKey(83), ExtendedKey(75),
                                       ExtendedKey(77), ExtendedKey(80), "Z", "1", " ", "~"}));
}

TEST_F(SdlBackendTest, ClosingTheWindowEndsTheProgramFromEitherWait) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    {
        const auto session = Open();
        SdlBackend& backend = session->backend;
        Push(quit);
        EXPECT_THROW(backend.WaitUntil(backend.NowMicros()), ProgramEnd);
    }
    {
        const auto session = Open();
        SdlBackend& backend = session->backend;
        Push(quit);
        EXPECT_THROW(backend.WaitForInput(), ProgramEnd);
    }
}

std::vector<int16_t> ReadSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    return samples;
}

// The frequency of a square wave from its sign changes in samples [from, to).
double Frequency(const std::vector<int16_t>& samples, std::size_t from, std::size_t to) {
    int changes = 0;
    for (std::size_t i = from + 1; i < to; ++i) changes += (samples[i] < 0) != (samples[i - 1] < 0);
    return changes / 2.0 / ((to - from) / 48000.0);
}

// The stretches of sound in a recording: where 1 ms windows carry any level at all.
struct Stretch {
    std::size_t first, last;  // samples
};

std::vector<Stretch> SoundingStretches(const std::vector<int16_t>& samples) {
    std::vector<Stretch> stretches;
    bool sound = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) {
            // A wave may cross zero on a sample; silence is 48 zeros in a row.
            if (sound && i >= stretches.back().last + 48) sound = false;
            continue;
        }
        if (!sound) stretches.push_back({i, i});
        sound = true;
        stretches.back().last = i;
    }
    return stretches;
}

// Sound through SDL's disk audio driver, which writes what the device plays to a file and
// runs on its own clock, some per cent faster than the steady clock.
class SdlSoundTest : public SdlBackendTest {
protected:
    void SetUp() override {
        SdlBackendTest::SetUp();
        if (IsSkipped()) return;
        file_ = std::filesystem::temp_directory_path() / ("keno_sdl_tones_" + std::to_string(getpid()) + ".raw");
        std::filesystem::remove(file_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    void TearDown() override {
        std::filesystem::remove(file_);
        SdlBackendTest::TearDown();
    }
    // Plays `tones` as the game does (each waits for the one before) and returns the recording.
    std::vector<int16_t> Record(const std::function<void(Session&)>& tones, const SdlOptions& options = {}) {
        {
            const auto session = Open(options);
            const PlatformScope scope(session->platform);
            tones(*session);
            session->backend.WaitUntil(session->platform.tone_end_us + 200'000);
        }
        return ReadSamples(file_);
    }

    std::filesystem::path file_;
};

TEST_F(SdlSoundTest, ToneAfterToneBecomesOneBandLimitedSquareWaveWithoutAGap) {
    // As the game paces them: a silent pause of 100 ms, 250 ms at 440 Hz, then the alert
    // (800 Hz, 250 ms), then 500 ms at 1200 Hz, each started when the one before it ends.
    const std::vector<int16_t> samples = Record([](Session&) {
        Tone(30000, 1.82);
        Tone(440, 4.55);
        Beep();
        Tone(1200, 9.1);
    });
    const std::vector<Stretch> sound = SoundingStretches(samples);
    ASSERT_EQ(sound.size(), 1u);
    const std::size_t first = sound[0].first;
    // The device's clock runs fast, so the tones take a little more than 1 s of its samples.
    const std::size_t length = sound[0].last + 1 - first;
    EXPECT_GE(length, 48'000u);
    EXPECT_LE(length, 48'000u * 110 / 100);
    const double rate = length / 1.0;  // samples per second of the steady clock

    // Full level from the end of the attack to the start of the release, at every 1 ms.
    const double full = test::Rms(samples, first + 1'000, 4'800);
    for (std::size_t at = first + 100; at + 148 < sound[0].last; at += 48)
        ASSERT_NEAR(test::Rms(samples, at, 48), full, 0.3 * full) << "at " << (at - first) / 48 << " ms";

    const auto at = [&](double seconds) { return first + static_cast<std::size_t>(seconds * rate); };
    // Pitches are the device's own: 48000 of its samples make its second.
    EXPECT_NEAR(Frequency(samples, at(0.01), at(0.24)), 440.0, 10.0);
    EXPECT_NEAR(Frequency(samples, at(0.26), at(0.49)), 800.0, 10.0);
    // The 1200 Hz tone: nothing but its odd harmonics above -60 dB, and a peak of -12 dBFS.
    EXPECT_LT(test::WorstOffHarmonicDb(samples, at(0.55), 9'600, 1200.0), -60.0);
    EXPECT_NEAR(test::PeakDbfs(samples, at(0.55), 9'600), -12.0, 1.0);
}

TEST_F(SdlSoundTest, RunsOfTonesAndPausesKeepTheirLengthsOnTheDevicesOwnClock) {
    // Four seconds of back-to-back tones of one tick, a silent tone of 10 ticks among them,
    // then a real pause (nothing sounding) of half a second and one more tone.
    int64_t pause_us = 0;
    const std::vector<int16_t> samples = Record([&](Session& session) {
        for (int i = 0; i < 36; ++i) Tone(i % 2 ? 440 : 660, 1);
        Tone(30000, 10);
        for (int i = 0; i < 36; ++i) Tone(i % 2 ? 440 : 660, 1);
        const int64_t end = session.platform.tone_end_us;
        session.backend.WaitUntil(end + 500'000);
        Tone(550, 5);
        pause_us = session.platform.tone_end_us - std::llround(5 * 1e6 / kTicksPerSecond) - end;
    });
    const std::vector<Stretch> sound = SoundingStretches(samples);
    ASSERT_EQ(sound.size(), 3u) << "a run of tones broke apart";
    const auto length = [](const Stretch& s) { return static_cast<double>(s.last + 1 - s.first); };
    // 36 ticks, 10 silent ticks, 36 ticks, the pause, 5 ticks: in proportion on the device,
    // within the wobble of the disk driver's own rate (it sleeps between buffers, so its rate
    // moves by some per cent with the machine's load from one second to the next).
    const double tick = length(sound[1]) / 36;
    EXPECT_NEAR(length(sound[0]) / tick, 36.0, 0.03 * 36);
    EXPECT_NEAR((sound[1].first - sound[0].last) / tick, 10.0, 0.1 * 10);
    EXPECT_NEAR(length(sound[2]) / tick, 5.0, 0.1 * 5);
    const double pause_ticks = pause_us * kTicksPerSecond / 1e6;
    EXPECT_NEAR((sound[2].first - sound[1].last) / tick, pause_ticks, 0.1 * pause_ticks);
}

TEST_F(SdlSoundTest, TheVolumeScalesTheWave) {
    const std::vector<int16_t> samples = Record([](Session&) { Tone(550, 9.1); }, SdlOptions{.volume = 50});
    const std::vector<Stretch> sound = SoundingStretches(samples);
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_NEAR(test::PeakDbfs(samples, sound[0].first + 2'400, 9'600), -18.0, 1.0);
}

TEST_F(SdlBackendTest, AnIdleSoundDeviceIsClosedAndTheNextToneOpensIt) {
    const auto session = Open();
    SdlBackend& backend = session->backend;
    const PlatformScope scope(session->platform);
    EXPECT_FALSE(backend.SoundOpen());
    Tone(30000, 5);  // inaudible: no device needed
    EXPECT_FALSE(backend.SoundOpen());
    Tone(440, 2);
    EXPECT_TRUE(backend.SoundOpen());
    backend.WaitUntil(session->platform.tone_end_us + 500'000);
    EXPECT_TRUE(backend.SoundOpen());
    backend.WaitUntil(session->platform.tone_end_us + 1'500'000);
    EXPECT_FALSE(backend.SoundOpen());
    Beep();
    EXPECT_TRUE(backend.SoundOpen());
}

TEST_F(SdlBackendTest, WithoutASoundDeviceTheClockStillPacesTones) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const auto session = Open();
    SdlBackend& backend = session->backend;
    const int64_t start = backend.NowMicros();
    backend.StartTone(440, 1.82, start, start + 100'000);
    backend.WaitUntil(start + 100'000);
    EXPECT_GE(backend.NowMicros(), start + 100'000);
    EXPECT_FALSE(backend.SoundOpen());
}

}  // namespace
}  // namespace keno
