// The desktop backend in a real window (run under a virtual X server): what the window shows,
// how events (pushed, and real ones from xdotool) reach the keyboard queue and the mouse
// driver, full screen, screenshots, frame pacing, the ways the game is ended, and the
// samples the tones put on the sound device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <thread>
#include <utility>
#include <vector>

#include "harness.h"
#include "platform/host/icon_art.h"
#include "platform/host/page_layout.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/window_icon.h"
#include "platform/platform_run.h"
#include "spectrum.h"

namespace keno {
namespace {

class SdlBackendTest : public testing::Test {
protected:
    static constexpr unsigned kTestSeconds = 180;

    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The waits block until an event comes: if an X event never does, the alarm ends the
        // test process instead of leaving it waiting for ever.
        alarm(kTestSeconds);
    }
    void TearDown() override {
        alarm(0);
        SDL_SetEventFilter(nullptr, nullptr);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

using WindowRun = keno::PlatformRun<SdlBackend>;

// A connection to the virtual X server now and then fails at once; the next one works.
std::unique_ptr<WindowRun> Open(const WindowOptions& options = {}) {
    for (int attempt = 1;; ++attempt) {
        try {
            return std::make_unique<WindowRun>(PlatformSetup{}, options);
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
    // The window is hidden until its first frame; a size set before it is shown may not reach
    // the X server before the window does.
    if (backend.PresentCount() == 0) backend.Present();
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

// In a 1400 x 1000 window with whole-number steps only (--integer-scale), the page is shown
// at twice its size from (60, 20).
constexpr int kLeft = 60, kTop = 20, kScale = 2;

TEST_F(SdlBackendTest, ShowsThePageAtTheLargestWholeScaleWithBlackBarsAndThePointer) {
    const auto session = Open(WindowOptions{.integer_scale = true});
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    Resize(backend, 1400, 1000);
    DrawScene(platform.page);
    ShowPointer(platform.mouse);
    backend.Present();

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
    backend.Present();
    EXPECT_EQ(ReadFrame(backend).At(kLeft + kScale * 321, kTop + kScale * 243), 0x0000AAu);
}

// By default the page fills the window at 4:3, centred: scaled up by the largest whole
// number that fits with crisp pixels, then smoothly to its place.
struct FillCase {
    const char* name;
    int window_w, window_h;
    int x, y, w, h;   // where the page shows
    int sharp_scale;  // the crisp whole-number step
};

class FillTest : public SdlBackendTest, public testing::WithParamInterface<FillCase> {};

// Blue, with three lines of yellow text whose closed shapes stay black: sharp edges in three colours.
void DrawTextScene(Page& page) {
    page.SetGraphicsMode();
    page.SetColor(14);
    for (int row = 1; row <= 3; ++row) page.PrintText("HELLO, keno! 0123456789 @#%&", true);
    page.Paint(320, 240, 1, 14);
}

bool IsPaletteColour(uint32_t colour) {
    for (int c = 0; c < 16; ++c)
        if (Shade(c) == colour) return true;
    return false;
}

TEST_P(FillTest, ThePageFillsTheWindowSharplyAndClicksLandOnThePixelShown) {
    const FillCase& c = GetParam();
    const auto session = Open();
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    SDL_SetEventFilter(OnlyTestMouse, nullptr);
    Resize(backend, c.window_w, c.window_h);
    DrawTextScene(platform.page);
    backend.Present();
    const Frame frame = ReadFrame(backend);
    const PageLayout layout = backend.Layout();
    EXPECT_EQ(layout, (PageLayout{c.x, c.y, c.w, c.h, c.sharp_scale}));

    // Black around the page only, and the page's blue right up to its right and bottom edges.
    const auto expect = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= c.window_w || y >= c.window_h) return;
        const bool on_page = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
        EXPECT_EQ(frame.At(x, y), on_page ? 0x0000AAu : 0u) << "window (" << x << ", " << y << ")";
    };
    for (int y = c.y + c.h / 2; y < c.window_h; y += 7)
        for (int x : {c.x - 1, c.x, c.x + c.w - 1, c.x + c.w}) expect(x, y);
    for (int x = c.x + c.w / 2; x < c.window_w; x += 7)
        for (int y : {c.y - 1, c.y, c.y + c.h - 1, c.y + c.h}) expect(x, y);

    // Crisp: from a whole-number step of 2 or more, the middle of every page pixel shows its
    // own colour, unblended; the smooth step only softens the edges between pixels.
    if (c.sharp_scale >= 2) {
        int blended = 0;
        for (int py = 0; py < kPageHeight; ++py)
            for (int px = 0; px < kPageWidth; ++px) {
                const int x = c.x + static_cast<int>((px + 0.5) * c.w / kPageWidth);
                const int y = c.y + static_cast<int>((py + 0.5) * c.h / kPageHeight);
                blended += frame.At(x, y) != Shade(platform.page.Pixel(px, py));
            }
        EXPECT_EQ(blended, 0);
    }

    // A click lands on the page pixel the window shows under it: wherever the window shows a
    // colour unblended, the pixel the mouse driver reports has that colour. Every window pixel
    // over the first line of text, and the page's corners.
    const auto click = [&](int x, int y) {
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        backend.WaitForInput();
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
        backend.WaitForInput();
        const MouseRegisters status = platform.mouse.Call({.ax = 3});
        return std::pair<int, int>{status.cx, status.dx};
    };
    int checked = 0, wrong = 0;
    std::string first;
    for (int y = c.y; y < c.y + c.h * 16 / kPageHeight; ++y)
        for (int x = c.x; x < c.x + c.w * 96 / kPageWidth; ++x) {
            if (!IsPaletteColour(frame.At(x, y))) continue;
            const auto [px, py] = click(x, y);
            ++checked;
            if (Shade(platform.page.Pixel(px, py)) != frame.At(x, y) && wrong++ == 0)
                first = "window (" + std::to_string(x) + ", " + std::to_string(y) + ") to page (" +
                        std::to_string(px) + ", " + std::to_string(py) + ")";
        }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(wrong, 0) << "first " << first;
    EXPECT_EQ(click(c.x, c.y), std::make_pair(0, 0));
    EXPECT_EQ(click(c.x + c.w - 1, c.y + c.h - 1), std::make_pair(kPageWidth - 1, kPageHeight - 1));
    EXPECT_EQ(click(c.x + c.w - 1, c.y), std::make_pair(kPageWidth - 1, 0));
    EXPECT_EQ(click(c.x, c.y + c.h - 1), std::make_pair(0, kPageHeight - 1));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FillTest,
                         testing::Values(FillCase{"Wide", 900, 500, 116, 0, 667, 500, 1},
                                         FillCase{"Tall", 700, 1000, 0, 237, 700, 525, 1},
                                         FillCase{"OddBoth", 1001, 751, 0, 0, 1001, 751, 1},
                                         FillCase{"TwiceAndAFifth", 1400, 1000, 33, 0, 1333, 1000, 2},
                                         FillCase{"TwiceAndAHalfTall", 1300, 1199, 0, 112, 1300, 975, 2},
                                         FillCase{"ExactlyTwice", 1280, 960, 0, 0, 1280, 960, 2}),
                         [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// The window opens hidden and appears with its first frame, the page as the game has drawn
// it by its first wait: no empty frame is shown before it.
TEST_F(SdlBackendTest, TheWindowAppearsWithItsFirstFrameTheDrawnPage) {
    const auto session = Open(WindowOptions{.scale = 2});
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    EXPECT_EQ(backend.PresentCount(), 0);
    EXPECT_NE(SDL_GetWindowFlags(backend.Window()) & SDL_WINDOW_HIDDEN, 0u);
    DrawScene(platform.page);
    backend.WaitUntil(backend.NowMicros() + 50'000);
    EXPECT_GE(backend.PresentCount(), 1);  // the server's first expose of the window redraws it
    EXPECT_EQ(SDL_GetWindowFlags(backend.Window()) & SDL_WINDOW_HIDDEN, 0u);
    const Frame frame = ReadFrame(backend);
    EXPECT_EQ(frame.At(kScale * 600, kScale * 400), 0x0000AAu);  // the scene's blue, not black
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
    const auto session = Open(WindowOptions{.integer_scale = true});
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

// Real input, as a player's: xdotool drives the virtual X server's keyboard and pointer.
std::string Capture(const std::string& command) { return test::RunShell(command).output; }

void Xdo(const std::string& args) { ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args; }

// The X window of the session's SDL window.
std::string WindowId() {
    std::string id = Capture("xdotool search --name '^Keno$' | tail -1");
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    return id;
}

// Keys go to the window under the pointer (there is no window manager to give focus).
void PointInto(SdlBackend& backend) {
    Xdo("mousemove --window " + WindowId() + " 10 10");
    backend.WaitUntil(backend.NowMicros() + 50'000);
}

// The whole virtual screen as it is shown, RGB.
struct Screen {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
};

Screen GrabScreen() {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("keno_screen_" + std::to_string(getpid()) + ".png");
    Screen screen;
    if (std::system(("/usr/bin/import -window root " + file.string()).c_str()) != 0) return screen;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str())) {
        image.format = PNG_FORMAT_RGB;
        screen.width = static_cast<int>(image.width);
        screen.height = static_cast<int>(image.height);
        screen.rgb.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, screen.rgb.data(), 0, nullptr)) screen = {};
    }
    std::filesystem::remove(file);
    return screen;
}

// Waits (events flowing) until `done`, for at most two seconds.
bool WaitFor(SdlBackend& backend, const std::function<bool()>& done) {
    for (int i = 0; i < 40 && !done(); ++i) backend.WaitUntil(backend.NowMicros() + 50'000);
    return done();
}

struct BarClick {
    const char* name;
    int window_x, window_y;  // in the 1400 x 1000 window, page at (60, 20) twice its size
    int page_x, page_y;
};

class RealClickTest : public SdlBackendTest, public testing::WithParamInterface<BarClick> {};

TEST_P(RealClickTest, AClickInTheBlackBarsReachesTheGameOnThePagesEdge) {
    const BarClick& click = GetParam();
    const auto session = Open(WindowOptions{.scale = 2, .integer_scale = true});
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    Resize(backend, 1400, 1000);
    DrawScene(platform.page);
    ShowPointer(platform.mouse);
    backend.WaitUntil(backend.NowMicros() + 50'000);

    Xdo("mousemove --window " + WindowId() + " " + std::to_string(click.window_x) + " " +
        std::to_string(click.window_y) + " click 1");
    backend.WaitForInput();
    const MouseRegisters status = platform.mouse.Call({.ax = 3});
    EXPECT_EQ(status.bx, 1);
    EXPECT_EQ(status.cx, click.page_x);
    EXPECT_EQ(status.dx, click.page_y);

    // The desktop's pointer stays where the player put it: the game never warps it.
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(backend.Window(), &wx, &wy);
    EXPECT_EQ(Capture("xdotool getmouselocation --shell | head -2"),
              "X=" + std::to_string(wx + click.window_x) + "\nY=" + std::to_string(wy + click.window_y) + "\n");

    // The game's pointer is drawn at the page's edge: its black tip over the blue page.
    backend.WaitUntil(backend.NowMicros() + 100'000);
    const Screen screen = GrabScreen();
    ASSERT_GT(screen.width, 0);
    const int tip_x = wx + kLeft + kScale * click.page_x, tip_y = wy + kTop + kScale * click.page_y;
    EXPECT_EQ(screen.At(tip_x, tip_y), 0x000000u);
    EXPECT_EQ(screen.At(tip_x + (click.page_x < 600 ? 60 : -60), tip_y), 0x0000AAu);
}

INSTANTIATE_TEST_SUITE_P(Bars, RealClickTest,
                         testing::Values(BarClick{"Left", 5, 500, 0, 240}, BarClick{"Right", 1395, 500, 639, 240},
                                         BarClick{"Top", 700, 3, 320, 0}, BarClick{"Bottom", 700, 995, 320, 479},
                                         BarClick{"BottomLeftCorner", 2, 997, 0, 479}),
                         [](const testing::TestParamInfo<BarClick>& info) { return std::string(info.param.name); });

struct FullscreenKey {
    const char* name;
    const char* keys;  // as xdotool names them
};

class FullscreenTest : public SdlBackendTest, public testing::WithParamInterface<FullscreenKey> {};

TEST_P(FullscreenTest, TheKeyGoesToFullScreenAndBackToTheWindowsOwnSize) {
    const auto session = Open(WindowOptions{.scale = 2, .integer_scale = true});
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    DrawScene(platform.page);
    PointInto(backend);
    int w = 0, h = 0;
    SDL_GetWindowSize(backend.Window(), &w, &h);
    ASSERT_EQ(w, 2 * kPageWidth);
    ASSERT_EQ(h, 2 * kPageHeight);

    const auto full = [&] { return (SDL_GetWindowFlags(backend.Window()) & SDL_WINDOW_FULLSCREEN) != 0; };
    Xdo(std::string("key ") + GetParam().keys);
    ASSERT_TRUE(WaitFor(backend, full));
    ASSERT_TRUE(WaitFor(backend, [&] {
        SDL_GetWindowSize(backend.Window(), &w, &h);
        return w == 1600 && h == 1200;
    }));
    // On the 1600 x 1200 screen: the page twice its size in the middle, black around it.
    backend.WaitUntil(backend.NowMicros() + 100'000);
    const Screen screen = GrabScreen();
    ASSERT_EQ(screen.width, 1600);
    EXPECT_EQ(screen.At(160 + 2 * 600, 120 + 2 * 400), 0x0000AAu);
    EXPECT_EQ(screen.At(80, 600), 0x000000u);
    EXPECT_EQ(screen.At(800, 60), 0x000000u);
    EXPECT_TRUE(platform.keys.empty());

    Xdo(std::string("key ") + GetParam().keys);
    ASSERT_TRUE(WaitFor(backend, [&] { return !full(); }));
    EXPECT_TRUE(WaitFor(backend, [&] {
        SDL_GetWindowSize(backend.Window(), &w, &h);
        return w == 2 * kPageWidth && h == 2 * kPageHeight;
    })) << w << " x " << h;
    EXPECT_TRUE(platform.keys.empty());
}

// "X=..\nY=..\n" of xdotool's --shell output, as numbers.
std::pair<int, int> ShellXY(const std::string& shell) {
    const std::string lines = "\n" + shell;
    std::smatch x, y;
    if (!std::regex_search(lines, x, std::regex("\nX=(-?[0-9]+)")) || !std::regex_search(lines, y, std::regex("\nY=(-?[0-9]+)")))
        return {-1, -1};
    return {std::stoi(x[1]), std::stoi(y[1])};
}

// On a bare X server (no window manager here) full screen fills the screen and the whole
// page shows, laid out for the size the server really gives the window; the desktop's
// pointer stays over the page pixel it was over, there and back.
TEST_F(SdlBackendTest, FullScreenWithoutAWindowManagerShowsTheWholePageAndKeepsThePointersPixel) {
    const auto session = Open(WindowOptions{.scale = 2});
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    DrawScene(platform.page);
    const std::string window = WindowId();
    const auto geometry = [&] { return Capture("xdotool getwindowgeometry --shell " + window); };
    // Page pixel (123, 45) at twice the page's size.
    Xdo("mousemove --window " + window + " 247 91");
    ASSERT_TRUE(WaitFor(backend, [&] { return platform.mouse.X() == 123 && platform.mouse.Y() == 45; }));
    const auto [window_x, window_y] = ShellXY(geometry());

    const auto full = [&] { return (SDL_GetWindowFlags(backend.Window()) & SDL_WINDOW_FULLSCREEN) != 0; };
    Xdo("key F11");
    ASSERT_TRUE(WaitFor(backend, full));
    ASSERT_TRUE(WaitFor(backend, [&] { return geometry().find("WIDTH=1600\nHEIGHT=1200\n") != std::string::npos; }))
        << geometry();
    EXPECT_EQ(ShellXY(geometry()), std::make_pair(0, 0));
    EXPECT_EQ(backend.Layout(), (PageLayout{0, 0, 1600, 1200, 2}));
    backend.WaitUntil(backend.NowMicros() + 100'000);
    const Screen screen = GrabScreen();
    ASSERT_EQ(screen.width, 1600);
    // The page two and a half times its size: its far corners are the screen's.
    EXPECT_EQ(screen.At(1599, 1199), 0x0000AAu);
    EXPECT_EQ(screen.At(0, 1199), 0x0000AAu);
    EXPECT_EQ(screen.At(1599, 0), 0x0000AAu);
    EXPECT_EQ(screen.At(1501, 1001), 0x0000AAu);
    // The pointer: over the same page pixel, for the desktop and for the game.
    auto [x, y] = ShellXY(Capture("xdotool getmouselocation --shell"));
    EXPECT_EQ(std::make_pair(x * 2 / 5, y * 2 / 5), std::make_pair(123, 45)) << x << ", " << y;
    backend.WaitUntil(backend.NowMicros() + 100'000);
    EXPECT_EQ(std::make_pair(platform.mouse.X(), platform.mouse.Y()), std::make_pair(123, 45));

    Xdo("key F11");
    ASSERT_TRUE(WaitFor(backend, [&] { return !full(); }));
    EXPECT_TRUE(WaitFor(backend, [&] { return geometry().find("WIDTH=1280\nHEIGHT=960\n") != std::string::npos; }))
        << geometry();
    EXPECT_EQ(ShellXY(geometry()), std::make_pair(window_x, window_y));
    std::tie(x, y) = ShellXY(Capture("xdotool getmouselocation --shell"));
    EXPECT_EQ(std::make_pair((x - window_x) / 2, (y - window_y) / 2), std::make_pair(123, 45)) << x << ", " << y;
    backend.WaitUntil(backend.NowMicros() + 100'000);
    EXPECT_EQ(std::make_pair(platform.mouse.X(), platform.mouse.Y()), std::make_pair(123, 45));
    EXPECT_TRUE(platform.keys.empty());
}

TEST_F(SdlBackendTest, StartsInFullScreenWhenAskedAndLeavesItForItsScale) {
    const auto session = Open(WindowOptions{.scale = 1, .fullscreen = true});
    SdlBackend& backend = session->backend;
    const auto full = [&] { return (SDL_GetWindowFlags(backend.Window()) & SDL_WINDOW_FULLSCREEN) != 0; };
    ASSERT_TRUE(WaitFor(backend, full));
    PointInto(backend);
    Xdo("key F11");
    ASSERT_TRUE(WaitFor(backend, [&] { return !full(); }));
    int w = 0, h = 0;
    EXPECT_TRUE(WaitFor(backend, [&] {
        SDL_GetWindowSize(backend.Window(), &w, &h);
        return w == kPageWidth && h == kPageHeight;
    })) << w << " x " << h;
}

INSTANTIATE_TEST_SUITE_P(Keys, FullscreenTest,
                         testing::Values(FullscreenKey{"F11", "F11"}, FullscreenKey{"AltEnter", "alt+Return"}),
                         [](const testing::TestParamInfo<FullscreenKey>& info) { return std::string(info.param.name); });

TEST_F(SdlBackendTest, F12WritesThePageAsAPngBesideThePicksWithoutOverwriting) {
    const test::TempDir temp;
    // The picks folder is made at the first save; a screenshot before it makes it.
    const std::filesystem::path folder = temp.path() / "picks";
    const auto session = Open(WindowOptions{.screenshot_dir = folder});
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    DrawScene(platform.page);
    PointInto(backend);
    const auto count = [&] {
        std::error_code ec;
        return std::distance(std::filesystem::directory_iterator(folder, ec), std::filesystem::directory_iterator{});
    };
    Xdo("key F12");
    ASSERT_TRUE(WaitFor(backend, [&] { return count() == 1; }));
    Xdo("key F12");
    ASSERT_TRUE(WaitFor(backend, [&] { return count() == 2; }));
    EXPECT_TRUE(platform.keys.empty());
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.starts_with("keno-") && name.ends_with(".png")) << name;
        int width = 0, height = 0;
        const std::vector<uint8_t> pixels = test::ReadIndexedPng(entry.path(), width, height);
        EXPECT_EQ(width, kPageWidth);
        EXPECT_EQ(height, kPageHeight);
        EXPECT_TRUE(std::ranges::equal(pixels, platform.page.Pixels())) << name;
    }
}

// F12's word in the window: the title names the saved file for a few seconds, then it is the
// game's name again; the page is not touched.
TEST_F(SdlBackendTest, F12NamesTheSavedFileInTheTitleForAFewSeconds) {
    const test::TempDir temp;
    const auto session = Open(WindowOptions{.screenshot_dir = temp.path()});
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    DrawScene(platform.page);
    backend.WaitUntil(backend.NowMicros() + 50'000);
    const std::string window = WindowId();
    const uint64_t generation = platform.page.Generation();
    PushKey(SDLK_F12, SDL_SCANCODE_F12);
    const int64_t pressed = backend.NowMicros();
    backend.WaitUntil(pressed + 100'000);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) files.push_back(entry.path().filename());
    ASSERT_EQ(files.size(), 1u);
    const std::string saved = "Keno - saved " + files[0];
    EXPECT_EQ(std::string(SDL_GetWindowTitle(backend.Window())), saved);
    EXPECT_EQ(Capture("xdotool getwindowname " + window), saved + "\n");
    EXPECT_EQ(platform.page.Generation(), generation);

    backend.WaitUntil(pressed + SdlWindow::kTitleNoticeMicros - 500'000);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(backend.Window())), saved);
    backend.WaitUntil(pressed + SdlWindow::kTitleNoticeMicros + 300'000);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(backend.Window())), "Keno");
    EXPECT_EQ(Capture("xdotool getwindowname " + window), "Keno\n");
}

// A screenshot that cannot be written whole (here the file size limit stands in for a full
// disk) is removed, and one line says so; the game goes on.
TEST_F(SdlBackendTest, F12ThatCannotBeWrittenLeavesNoFileAndSaysSoInOneLine) {
    const test::TempDir temp;
    const auto session = Open(WindowOptions{.screenshot_dir = temp.path()});
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    DrawScene(platform.page);
    backend.WaitUntil(backend.NowMicros() + 50'000);
    // What stderr says, through a pipe: the size limit would cut a file short.
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const int saved_stderr = dup(2);
    dup2(pipe_fds[1], 2);
    close(pipe_fds[1]);
    test::WithFileSizeLimit(100, [&] {
        PushKey(SDLK_F12, SDL_SCANCODE_F12);
        backend.WaitUntil(backend.NowMicros() + 100'000);
    });
    dup2(saved_stderr, 2);
    close(saved_stderr);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
    EXPECT_TRUE(std::regex_match(said, std::regex("keno: screenshot not saved: cannot write screenshot .*/keno-[0-9]{8}-"
                                                  "[0-9]{6}\\.png: File too large\n")))
        << testing::PrintToString(said);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(backend.Window())), "Keno - screenshot not saved");

    // The game goes on: keys still come, and the next F12 saves.
    PushText("a");
    backend.WaitForInput();
    EXPECT_EQ(platform.keys, KeyQueue({"a"}));
    PushKey(SDLK_F12, SDL_SCANCODE_F12);
    backend.WaitUntil(backend.NowMicros() + 100'000);
    EXPECT_FALSE(std::filesystem::is_empty(temp.path()));
}

// The icon as a window manager reads it (_NET_WM_ICON: width, height, then ARGB pixels):
// the art of desktop/icon.txt, the installed icons' own, at four times its size.
TEST_F(SdlBackendTest, TheWindowCarriesTheIconDrawnFromTheInstalledArt) {
    const auto session = Open();
    PointInto(session->backend);
    std::istringstream property(
        Capture("xprop -id " + WindowId() + " -notype -f _NET_WM_ICON 32c ' $0+' _NET_WM_ICON | tr -d ,"));
    std::string name;
    property >> name;
    ASSERT_EQ(name, "_NET_WM_ICON") << "(xprop is in x11-utils)";
    std::vector<uint32_t> values;
    for (uint32_t value = 0; property >> value;) values.push_back(value);
    std::ifstream text(KENO_ICON_TEXT);
    const IconArt art = ScaleIconArt(ReadIconArt(text), kWindowIconScale);
    ASSERT_EQ(values.size(), 2 + art.pixels.size());
    EXPECT_EQ(values[0], 64u);
    EXPECT_EQ(values[1], 64u);
    int wrong = 0;
    for (std::size_t i = 0; i < art.pixels.size(); ++i) wrong += values[2 + i] != (0xFF000000u | Shade(art.pixels[i]));
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(values[2], 0xFFFFFF55u) << "the yellow line at the top left";
    EXPECT_EQ(values[2 + 4 * 1 * 64 + 4 * 6], 0xFFAA0000u) << "the red of a hit, art pixel (6, 1)";
}

TEST_F(SdlBackendTest, RealKeysBeyondFifteenWaitingAreDropped) {
    const auto session = Open();
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    PointInto(backend);
    Xdo("type abcdefghijklmnopqrst");
    backend.WaitUntil(backend.NowMicros() + 300'000);
    KeyQueue want;
    for (char c = 'a'; c < 'a' + 15; ++c) want.Push(CharacterKey(c));
    EXPECT_EQ(platform.keys, want);
}

// Pointer moves come far faster than frames; frames come at most once a display refresh, and
// none while nothing changes.
TEST_F(SdlBackendTest, FramesComeAtMostOnceARefreshAndOnlyWhenSomethingChanged) {
    const auto session = Open(WindowOptions{.scale = 2});
    SdlBackend& backend = session->backend;
    Platform& platform = session->platform;
    DrawScene(platform.page);
    ShowPointer(platform.mouse);
    PointInto(backend);
    // 300 moves, 3 ms apart: five or so to every frame.
    const std::string window = WindowId();
    std::string moves;
    for (int i = 0; i < 300; ++i)
        moves += " mousemove --window " + window + " " + std::to_string(100 + i * 3) + " " + std::to_string(100 + i) +
                 " sleep 0.003";
    const int64_t before = backend.PresentCount();
    const int64_t start = backend.NowMicros();
    std::atomic<bool> done = false;
    std::thread player([&] {
        Xdo(moves);
        done = true;
    });
    while (!done) backend.WaitUntil(backend.NowMicros() + 50'000);
    player.join();
    backend.WaitUntil(backend.NowMicros() + 100'000);
    const int64_t elapsed = backend.NowMicros() - start;
    const int64_t presents = backend.PresentCount() - before;
    EXPECT_GT(presents, 10);
    EXPECT_LE(presents, elapsed / backend.FrameMicros() + 1);
    EXPECT_EQ(platform.mouse.X(), (100 + 299 * 3) / kScale);  // the last move is shown

    const int64_t settled = backend.PresentCount();
    backend.WaitUntil(backend.NowMicros() + 300'000);
    backend.Present();  // a present asked for is always made
    EXPECT_EQ(backend.PresentCount(), settled + 1);
}

struct EndSignal {
    const char* name;
    int number;
};

class EndSignalTest : public SdlBackendTest, public testing::WithParamInterface<EndSignal> {};

TEST_P(EndSignalTest, EndsTheGameAtItsNextWait) {
    for (const bool input_wait : {false, true}) {
        const auto session = Open();
        SdlBackend& backend = session->backend;
        std::raise(GetParam().number);  // only raises a flag: nothing ends here
        if (input_wait)
            EXPECT_THROW(backend.WaitForInput(), ProgramEnd);
        else
            EXPECT_THROW(backend.WaitUntil(backend.NowMicros()), ProgramEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalTest,
                         testing::Values(EndSignal{"Term", SIGTERM}, EndSignal{"Interrupt", SIGINT},
                                         EndSignal{"HangUp", SIGHUP}),
                         [](const testing::TestParamInfo<EndSignal>& info) { return std::string(info.param.name); });

// The game binary started in its own window in `dir` at `scale`, `arrange` run in its process
// first; its process id (-1 if it could not fork) and its X window.
std::pair<pid_t, std::string> StartGameInWindow(const std::filesystem::path& dir, const char* scale,
                                                const std::function<void()>& arrange) {
    const pid_t game = fork();
    if (game < 0) return {-1, ""};
    if (game == 0) {
        arrange();
        if (chdir(dir.c_str()) == 0) execl(KENO_BINARY, KENO_BINARY, "--scale", scale, static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string window = Capture("xdotool search --sync --name '^Keno$' | tail -1");
    return {game, window.substr(0, window.find('\n'))};
}

// The game binary in the window, ended by a signal while it saves the picks: the save
// finishes whole (the signal is acted on at the game's next wait) and the game exits 0.
class SignalDuringSaveTest : public SdlBackendTest, public testing::WithParamInterface<EndSignal> {};

TEST_P(SignalDuringSaveTest, TheSaveFinishesWholeAndTheGameExitsZero) {
    const test::TempDir dir;
    test::WriteFile(dir / "DUDE10.DAT", "0\r\n");
    const std::filesystem::path mark = dir / "saving";
    const auto [game, w] = StartGameInWindow(dir.path(), "2", [&] {
        setenv("LD_PRELOAD", KENO_SLOW_FSYNC, 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        setenv("KENO_TEST_FSYNC_MARK", mark.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    });
    ASSERT_GT(game, 0);
    // Past the welcome with a key, bet 1, Erase; pick 5 with a click, then END, which saves.
    Xdo("mousemove --window " + w + " 300 300 sleep 0.5 key x sleep 0.5 key 1 sleep 0.5 key e sleep 1");
    Xdo("mousemove --window " + w + " 607 231 mousedown 1 sleep 0.1 mouseup 1 sleep 0.5");
    Xdo("mousemove --window " + w + " 1100 875 mousedown 1 sleep 0.1 mouseup 1");
    for (int i = 0; i < 100 && !std::filesystem::exists(mark); ++i) usleep(50'000);
    ASSERT_TRUE(std::filesystem::exists(mark)) << "the game never saved";
    kill(game, GetParam().number);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::ReadFile(dir / "DUDE10.DAT"), "5\r\n0\r\n");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.path() != mark;
    EXPECT_EQ(files, 1) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringSaveTest,
                         testing::Values(EndSignal{"Term", SIGTERM}, EndSignal{"Interrupt", SIGINT},
                                         EndSignal{"HangUp", SIGHUP}),
                         [](const testing::TestParamInfo<EndSignal>& info) { return std::string(info.param.name); });

// The game binary started with standard error closed, or a pipe nobody reads, and a sound
// driver that does not exist. Closed, "no sound", the screenshot's message and what the
// libraries write go to /dev/null, not into the X connection, which would otherwise take
// descriptor 2 and jam; a broken pipe fails those writes instead of killing the game with
// SIGPIPE. The game plays, and SIGTERM ends it with 0.
struct BrokenStderr {
    const char* name;
    void (*arrange)();  // in the game's process, before it starts
};
class BrokenStderrTest : public SdlBackendTest, public testing::WithParamInterface<BrokenStderr> {};

TEST_P(BrokenStderrTest, TheGamePlaysOnAndEndsOnSigterm) {
    const test::TempDir dir;
    const auto [game, w] = StartGameInWindow(dir.path(), "1", [] {
        GetParam().arrange();
        signal(SIGPIPE, SIG_DFL);
        setenv("SDL_AUDIODRIVER", "bogus", 1);
    });
    ASSERT_GT(game, 0);
    // Past the welcome, a bet of 1 (its tones), and F12, whose message goes to standard error.
    Xdo("mousemove --window " + w + " 300 300 sleep 0.5 key x sleep 0.5 key 1 sleep 1 key F12 sleep 1");
    kill(game, SIGTERM);
    const std::optional<int> ended = test::WaitOrKill(game, 10);
    ASSERT_TRUE(ended.has_value()) << "the game did not end on SIGTERM";
    const int status = *ended;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Stderr, BrokenStderrTest,
                         testing::Values(BrokenStderr{"Closed", [] { close(2); }},
                                         BrokenStderr{"PipeNobodyReads",
                                                      [] {
                                                          int p[2];
                                                          if (pipe(p) != 0) _exit(126);
                                                          close(p[0]);
                                                          dup2(p[1], 2);
                                                          close(p[1]);
                                                      }}),
                         [](const testing::TestParamInfo<BrokenStderr>& info) { return std::string(info.param.name); });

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

// The latest any tone of a recording was started after its planned start.
int64_t g_worst_late_us = 0;

void NoteLateness(int64_t length_us) {
    Platform& p = CurrentPlatform();
    g_worst_late_us = std::max(g_worst_late_us, p.backend.NowMicros() - (p.tone_end_us - length_us));
}

// Tone and Beep as the game calls them, noting how late each started.
void PacedTone(int hz, double ticks) {
    Tone(hz, ticks);
    NoteLateness(std::llround(ticks * 1e6 / kTicksPerSecond));
}

void PacedBeep() {
    Beep();
    NoteLateness(kAlertMicros);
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
    // A tone joins the one before only if the game starts it before the device has played up
    // to its start; on a machine so busy that a wait returned too late for that, the recording
    // is made again (at most three times), and `busy_` tells the test if it never went right.
    std::vector<int16_t> Record(const std::function<void(WindowRun&)>& tones, const WindowOptions& options = {}) {
        for (int attempt = 1;; ++attempt) {
            std::filesystem::remove(file_);
            g_worst_late_us = 0;
            progress_.clear();
            {
                const auto session = Open(options);
                std::atomic<bool> done = false;
                std::thread watch([&] { WatchDevice(session->backend, done); });
                tones(*session);
                session->backend.WaitUntil(session->platform.tone_end_us + 200'000);
                done = true;
                watch.join();
            }
            busy_ = g_worst_late_us > kSlackMicros;
            if (!busy_ || attempt == 3) return ReadSamples(file_);
        }
    }

    // The disk driver writes what the device has played as it goes: the file's growth, seen
    // every millisecond, is the device's own clock against the steady one.
    void WatchDevice(SdlBackend& backend, const std::atomic<bool>& done) {
        std::uintmax_t seen = 0;
        while (!done) {
            std::error_code ec;
            const std::uintmax_t size = std::filesystem::file_size(file_, ec);
            if (!ec && size != seen) {
                progress_.push_back({backend.NowMicros(), static_cast<double>(size / sizeof(int16_t))});
                seen = size;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The device's sample at a steady time, between the moments its file grew.
    double DeviceSampleAt(int64_t t_us) const {
        for (std::size_t i = 1; i < progress_.size(); ++i) {
            const auto& [t0, s0] = progress_[i - 1];
            const auto& [t1, s1] = progress_[i];
            if (t_us <= t1 || i + 1 == progress_.size())
                return s0 + (s1 - s0) * static_cast<double>(t_us - t0) / static_cast<double>(t1 - t0);
        }
        return 0;
    }

    std::vector<std::pair<int64_t, double>> progress_;
    // The time from a tone's planned start to the game's starting it that the device's lead
    // still covers (the lead less the buffer being written), with a margin.
    static constexpr int64_t kSlackMicros = 25'000;
    bool busy_ = false;
    std::filesystem::path file_;
};

TEST_F(SdlSoundTest, ToneAfterToneBecomesOneBandLimitedSquareWaveWithoutAGap) {
    // As the game paces them: a silent pause of 100 ms, 250 ms at 440 Hz, then the alert
    // (800 Hz, 250 ms), then 500 ms at 1200 Hz, each started when the one before it ends.
    const std::vector<int16_t> samples = Record([](WindowRun&) {
        PacedTone(30000, 1.82);
        PacedTone(440, 4.55);
        PacedBeep();
        PacedTone(1200, 9.1);
    });
    if (busy_) GTEST_SKIP() << "the machine was too busy to start the tones on time";
    const std::vector<Stretch> sound = SoundingStretches(samples);
    ASSERT_EQ(sound.size(), 1u);
    const std::size_t first = sound[0].first, last = sound[0].last;
    // One second of tones, on the device's own clock (some per cent off the steady one).
    const std::size_t length = last + 1 - first;
    EXPECT_NEAR(static_cast<double>(length), 48'000.0, 4'800.0);

    // Full level from the end of the attack to the start of the release, at every 1 ms.
    const double full = test::Rms(samples, first + 1'000, 4'800);
    for (std::size_t at = first + 100; at + 148 < last; at += 48)
        ASSERT_NEAR(test::Rms(samples, at, 48), full, 0.3 * full) << "at " << (at - first) / 48 << " ms";

    // Stretches well inside each tone (seconds from the start of the sound, by the device's
    // rate as this recording measured it). Pitches are the device's own: 48000 of its samples
    // make its second.
    const double rate = static_cast<double>(length);
    const auto at = [&](double seconds) { return first + static_cast<std::size_t>(seconds * rate); };
    EXPECT_NEAR(Frequency(samples, at(0.02), at(0.22)), 440.0, 10.0);
    EXPECT_NEAR(Frequency(samples, at(0.28), at(0.47)), 800.0, 10.0);
    // The 1200 Hz tone: nothing but its odd harmonics above -60 dB, and a peak of -12 dBFS.
    EXPECT_LT(test::WorstOffHarmonicDb(samples, at(0.6), 9'600, 1200.0), -60.0);
    EXPECT_NEAR(test::PeakDbfs(samples, at(0.6), 9'600), -12.0, 1.0);
}

TEST_F(SdlSoundTest, RunsOfTonesAndPausesKeepTheirLengthsOnTheDevicesOwnClock) {
    // Four seconds of back-to-back tones of one tick, a silent tone of 10 ticks among them,
    // then a real pause (nothing sounding) of half a second and one more tone. The starts and
    // ends of the three stretches of sound, on the steady clock:
    std::vector<int64_t> edges;
    const int64_t tick_us = std::llround(1e6 / kTicksPerSecond);
    const std::vector<int16_t> samples = Record([&](WindowRun& session) {
        edges.clear();
        int64_t& end = session.platform.tone_end_us;
        for (int run = 0; run < 2; ++run) {
            for (int i = 0; i < 36; ++i) {
                PacedTone(i % 2 ? 440 : 660, 1);
                if (i == 0) edges.push_back(end - tick_us);
            }
            edges.push_back(end);
            if (run == 0) PacedTone(30000, 10);
        }
        session.backend.WaitUntil(end + 500'000);
        Tone(550, 5);
        edges.push_back(end - 5 * tick_us);
        edges.push_back(end);
    });
    if (busy_) GTEST_SKIP() << "the machine was too busy to start the tones on time";
    const std::vector<Stretch> sound = SoundingStretches(samples);
    ASSERT_EQ(sound.size(), 3u) << "a run of tones broke apart";
    ASSERT_EQ(edges.size(), 6u);
    // Each edge lies where the device had got to at that steady time, plus one latency that
    // is the same for all (the 2 ms release aside): lengths and pauses follow the device's
    // own rate, whatever it is. Under load the disk driver's thread stalls now and then and
    // its rate wanders by some per cent within a second, which the device's clock follows
    // with a lag: hence 50 ms. Scheduling by the nominal rate alone is 100 ms or more out by
    // the end.
    std::vector<double> latency;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Stretch& s = sound[i / 2];
        const double sample = i % 2 ? s.last - 96.0 : static_cast<double>(s.first);
        latency.push_back(sample - DeviceSampleAt(edges[i]));
    }
    // The first edge is left out: that tone opened the device and began when it could.
    for (std::size_t i = 2; i < latency.size(); ++i)
        EXPECT_NEAR(latency[i], latency[1], 2400) << "edge " << i << " (50 ms = 2400 samples)";
}

TEST_F(SdlSoundTest, TheVolumeScalesTheWave) {
    const std::vector<int16_t> samples = Record([](WindowRun&) { Tone(550, 9.1); }, WindowOptions{.volume = 50});
    const std::vector<Stretch> sound = SoundingStretches(samples);
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_NEAR(test::PeakDbfs(samples, sound[0].first + 2'400, 9'600), -18.0, 1.0);
}

TEST_F(SdlBackendTest, AnIdleSoundDeviceIsClosedAndTheNextToneOpensIt) {
    const auto session = Open();
    SdlBackend& backend = session->backend;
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
