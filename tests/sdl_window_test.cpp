// The desktop backend in a real window (run under a virtual X server): what the window shows,
// how events reach the keyboard queue and the mouse driver, closing the window, and the
// samples the tones put on the sound device.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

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
    Session() { backend.Attach(platform); }
    SdlBackend backend;
    Platform platform{backend, PlatformSetup{}};
};

// A connection to the virtual X server now and then fails at once; the next one works.
std::unique_ptr<Session> Open() {
    for (int attempt = 1;; ++attempt) {
        try {
            return std::make_unique<Session>();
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

TEST_F(SdlBackendTest, FitsThePageIntoAWindowSmallerThanIt) {
    const auto session = Open();
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    Resize(backend, 480, 300);
    DrawScene(platform.page);
    backend.Present(platform.page);

    // 0.625 of the page: 400 x 300, centred across.
    const Frame frame = ReadFrame(backend);
    int left = frame.width, right = -1, top = frame.height, bottom = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.At(x, y) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(left, 40);
    EXPECT_EQ(right, 439);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 299);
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
    status = platform.mouse.Call({.ax = 3});
    EXPECT_EQ(status.bx, 2);
    EXPECT_EQ(status.cx, 200);
    EXPECT_EQ(status.dx, 300);

    // A pointer outside the page stays on its edge.
    PushMotion(5, 995);
    backend.WaitForInput();
    status = platform.mouse.Call({.ax = 3});
    EXPECT_EQ(status.cx, 0);
    EXPECT_EQ(status.dx, kPageHeight - 1);

    // Waiting presented the pointer where it went.
    PushMotion(kLeft + kScale * 200, kTop + kScale * 300);
    backend.WaitForInput();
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
    PushKey(SDLK_F11, SDL_SCANCODE_F11);
    PushKey(SDLK_F12, SDL_SCANCODE_F12);
    PushKey(SDLK_HOME, SDL_SCANCODE_HOME);
    PushKey(SDLK_END, SDL_SCANCODE_END);
    PushKey(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP);
    PushKey(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN);
    PushKey(SDLK_INSERT, SDL_SCANCODE_INSERT);
    PushKey(SDLK_DELETE, SDL_SCANCODE_DELETE);
    PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT);
    PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    PushKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
    // Letters come as text, modifiers alone are nothing, Alt+Enter switches full screen.
    PushKey(SDLK_a, SDL_SCANCODE_A);
    PushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    // Characters outside printable ASCII are dropped.
    PushText("Z1 \xC3\xA9~");
    backend.WaitForInput();

    const KeyQueue want = {
        "\r", "\r", "\x1B", "\b", "\t",
        ExtendedKey(59), ExtendedKey(68), ExtendedKey(133), ExtendedKey(134),
        ExtendedKey(71), ExtendedKey(79), ExtendedKey(73), ExtendedKey(81), ExtendedKey(82), ExtendedKey(83),
        ExtendedKey(75), ExtendedKey(77), ExtendedKey(80),
        "Z", "1", " ", "~",
    };
    EXPECT_EQ(platform.keys, want);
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

TEST_F(SdlBackendTest, TonesBecomeASquareWaveOnTheSoundDevice) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("keno_sdl_tones_" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        const auto session = Open();
        const PlatformScope scope(session->platform);
        // As the game paces them: a silent pause of 100 ms, 250 ms at 440 Hz, then the alert
        // (800 Hz, 250 ms), each started when the one before it ends.
        Tone(30000, 1.82);
        Tone(440, 4.55);
        Beep();
        session->backend.WaitUntil(session->platform.tone_end_us + 300'000);
    }
    const std::vector<int16_t> samples = ReadSamples(file);
    std::filesystem::remove(file);

    std::size_t first = 0, last = 0;
    bool sound = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) continue;
        if (!sound) first = i;
        sound = true;
        last = i;
    }
    ASSERT_TRUE(sound);
    // Only the 440 Hz tone and the alert sound, 500 ms, plus the 2 ms fade at the end.
    const std::size_t length = last + 1 - first;
    EXPECT_GE(length, 24'000u);
    EXPECT_LE(length, 24'000u + 100);
    // No gap and no dip where the tones join: full swing from the end of the attack to the
    // start of the release.
    const int swing = std::abs(samples[first + 200]);
    EXPECT_GT(swing, 1000);
    EXPECT_LT(swing, 16000);
    int dips = 0;
    for (std::size_t i = first + 100; i + 100 < last; ++i) dips += std::abs(samples[i]) != swing;
    EXPECT_EQ(dips, 0);

    EXPECT_NEAR(Frequency(samples, first + 500, first + 11'500), 440.0, 10.0);
    EXPECT_NEAR(Frequency(samples, first + 12'500, first + 23'500), 800.0, 10.0);
}

TEST_F(SdlBackendTest, WithoutASoundDeviceTheClockStillPacesTones) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const auto session = Open();
    SdlBackend& backend = session->backend;
    const int64_t start = backend.NowMicros();
    backend.StartTone(440, 1.82, start, start + 100'000);
    backend.WaitUntil(start + 100'000);
    EXPECT_GE(backend.NowMicros(), start + 100'000);
}

}  // namespace
}  // namespace keno
