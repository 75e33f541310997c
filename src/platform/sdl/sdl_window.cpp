#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/host/end_signals.h"
#include "platform/host/output_file.h"
#include "platform/host/png.h"
#include "platform/host/window_module.h"
#include "platform/page.h"
#include "platform/palette.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/x11_window.h"

namespace keno {
namespace {

constexpr int64_t kDefaultFrameMicros = 16'667;

[[noreturn]] void ThrowSdlError(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// A screenshot's name without its number and extension: the local time.
std::string ScreenshotStem() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    char stem[32];
    std::strftime(stem, sizeof stem, "keno-%Y%m%d-%H%M%S", &local);
    return stem;
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options, const RunClock& clock)
    : options_(options), clock_(clock), frame_(kPageWidth * kPageHeight, kArgb[0]) {
    try {
        Open();
    } catch (...) {
        Release();
        throw;
    }
}

SdlWindow::~SdlWindow() { Release(); }

void SdlWindow::Open() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // EndSignals has them
    // A 640 x 480 page in 16 colours needs no 3D driver: SDL's software renderer starts in a
    // fraction of the time and memory of OpenGL (above all where OpenGL itself is software).
    // SDL_RENDER_DRIVER in the environment still chooses another.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    // The software renderer draws into the window's own surface; unless told not to, SDL
    // first opens an OpenGL context just to ask whether that surface should be a texture.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Without either variable Wayland cannot be reached, and its library would only say so on
    // stderr; the other drivers are tried as usual.
    if (!std::getenv("WAYLAND_DISPLAY") && !std::getenv("XDG_RUNTIME_DIR"))
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,kmsdrm", SDL_HINT_DEFAULT);
    // Departure: with no display to show the page on, the game runs on the terminal as it
    // does without VGA (see main); the two lines of that branch are printed there.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw NoDisplay(std::string("no display: ") + SDL_GetError());
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy")
        throw NoDisplay("no display: SDL offers only its " + std::string(driver) + " video driver");

    int scale = options_.scale;
    if (scale <= 0) {
        SDL_Rect usable{};
        scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * kPageWidth &&
                        usable.h >= 2 * kPageHeight
                    ? 2
                    : 1;
    }
    windowed_w_ = scale * kPageWidth;
    windowed_h_ = scale * kPageHeight;
    // The window stays hidden until its first frame, the page the game has drawn by its first
    // wait (the welcome), so that no empty frame comes before it.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                         (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowed_w_, windowed_h_, flags);
    if (!window_) ThrowSdlError("cannot open the window");
    SetWindowIcon(window_);
    // Below the page's own size the text would have to lose pixels.
    SDL_SetWindowMinimumSize(window_, kPageWidth, kPageHeight);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) ThrowSdlError("cannot draw in the window");
    CreatePageTexture();
    MeasureRefresh();
    SDL_ShowCursor(SDL_DISABLE);
}

// The window appears with its first frame; without a window manager full screen is made by
// hand then, once the server has mapped the window.
void SdlWindow::ShowWindow() {
    SDL_ShowWindow(window_);
    if (options_.fullscreen) FillScreenByHand();
    shown_window_ = true;
}

void SdlWindow::Release() {
    if (sharp_) SDL_DestroyTexture(sharp_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlWindow::CreatePageTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kPageWidth,
                                 kPageHeight);
    if (!texture_) ThrowSdlError("cannot make the page texture");
}

// Frames come no faster than the display shows them, with or without the driver's vsync.
void SdlWindow::MeasureRefresh() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    frame_us_ = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                    ? 1'000'000 / mode.refresh_rate
                    : kDefaultFrameMicros;
}

int SdlWindow::PresentDue(int64_t until_us) {
    int64_t now = clock_.NowMicros();
    if (Stale() && now >= NextFrameMicros()) {
        Present();
        now = clock_.NowMicros();
    }
    int64_t wake = until_us;
    if (Stale()) wake = std::min(wake, NextFrameMicros());
    return static_cast<int>(std::clamp<int64_t>((wake - now + 999) / 1000, 0, kSignalCheckMicros / 1000));
}

bool SdlWindow::Stale() const { return core_ && (!shown_ || *shown_ != NowShowing(*core_)); }

void SdlWindow::Present() {
    if (!shown_window_) ShowWindow();
    const FrameShown shown = NowShowing(*core_);
    ComposeFrame(core_->CurrentPage(), shown.pointer, kArgb, frame_);
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), kPageWidth * sizeof(uint32_t));
    RenderFrame();
    SDL_RenderPresent(renderer_);
    ++presents_;
    shown_ = shown;
    last_present_us_ = clock_.NowMicros();
}

// The renderer's output as the player sees it: where SDL and the X server disagree on the
// window's size (full screen without a window manager), only the part the server shows. In a
// window SDL follows the server's every change, so the server is asked only in full screen.
PageLayout SdlWindow::Layout() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (int server_w = 0, server_h = 0; (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0 &&
                                        ServerWindowSize(window_, server_w, server_h)) {
        width = std::min(width, server_w);
        height = std::min(height, server_h);
    }
    return LayOutPage(width, height, options_.integer_scale);
}

SDL_Texture* SdlWindow::SharpTexture(int scale) {
    if (sharp_ && sharp_scale_ == scale) return sharp_;
    if (sharp_) SDL_DestroyTexture(sharp_);
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, scale * kPageWidth,
                               scale * kPageHeight);
    sharp_scale_ = sharp_ ? scale : 0;
    return sharp_;
}

// The page texture scaled up with crisp pixels by the layout's whole number, then that
// picture scaled smoothly to the page's place (one step when either is all there is).
void SdlWindow::RenderFrame() {
    const PageLayout layout = Layout();
    SDL_Texture* shown = texture_;
    if (!layout.Crisp() && layout.sharp_scale > 1) {
        if (SDL_Texture* sharp = SharpTexture(layout.sharp_scale); sharp && SDL_SetRenderTarget(renderer_, sharp) == 0) {
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            shown = sharp;
        }
    }
    SDL_SetTextureScaleMode(shown, layout.Crisp() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect rect{layout.x, layout.y, layout.w, layout.h};
    SDL_RenderCopy(renderer_, shown, nullptr, &rect);
}

std::vector<uint32_t> SdlWindow::ReadWindowPixels() {
    RenderFrame();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * static_cast<int>(sizeof(uint32_t))) != 0)
        ThrowSdlError("cannot read the window");
    return pixels;
}

bool SdlWindow::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: return KeyDown(event.key);
    case SDL_MOUSEMOTION: PointerMoved(event.motion.x, event.motion.y); return false;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) MeasureRefresh();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            shown_.reset();
        // A window manager may give the full-screen size only now.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) KeepPointer();
        return false;
    case SDL_RENDER_DEVICE_RESET:  // the renderer lost its textures
        CreatePageTexture();
        if (sharp_) SDL_DestroyTexture(sharp_);
        sharp_ = nullptr;
        sharp_scale_ = 0;
        shown_.reset();
        return false;
    case SDL_RENDER_TARGETS_RESET: shown_.reset(); return false;
    default: return false;
    }
}

bool SdlWindow::KeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool alt_enter = (key.keysym.mod & KMOD_ALT) && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER);
    // Departure: F11 and F12 belong to the window (full screen and the screenshot), so the game
    // never sees them here; scripts of headless runs can still press them.
    if (alt_enter || key.keysym.scancode == SDL_SCANCODE_F11) {
        if (!key.repeat) ToggleFullscreen();
        return true;
    }
    if (key.keysym.scancode == SDL_SCANCODE_F12) {
        if (!key.repeat) SaveScreenshot();
        return true;
    }
    return false;
}

// The player moved the pointer off the kept pixel (a warp lands on its middle).
void SdlWindow::PointerMoved(int window_x, int window_y) {
    if (!anchor_) return;
    int x = 0, y = 0;
    OutputPixel(window_x, window_y, x, y);
    const PagePoint p = PageAt(Layout(), x + 0.5, y + 0.5);
    if (std::abs(p.x - anchor_->x) >= 1 || std::abs(p.y - anchor_->y) >= 1) anchor_.reset();
}

void SdlWindow::OutputPixel(int window_x, int window_y, int& output_x, int& output_y) const {
    int window_w = 0, window_h = 0, output_w = 0, output_h = 0;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
    output_x = window_w > 0 ? static_cast<int>(int64_t{window_x} * output_w / window_w) : window_x;
    output_y = window_h > 0 ? static_cast<int>(int64_t{window_y} * output_h / window_h) : window_y;
}

void SdlWindow::PagePixelUnder(int window_x, int window_y, int& page_x, int& page_y) const {
    int output_x = 0, output_y = 0;
    OutputPixel(window_x, window_y, output_x, output_y);
    PagePixelAt(Layout(), output_x, output_y, page_x, page_y);
}

std::optional<PagePoint> SdlWindow::PointerOnPage() const {
    if (SDL_GetMouseFocus() != window_) return std::nullopt;
    int window_x = 0, window_y = 0, page_x = 0, page_y = 0;
    SDL_GetMouseState(&window_x, &window_y);
    PagePixelUnder(window_x, window_y, page_x, page_y);
    // Over the black around the page, the game's pointer is on the page's edge.
    return PagePoint{std::clamp(page_x, 0, kPageWidth - 1) + 0.5, std::clamp(page_y, 0, kPageHeight - 1) + 0.5};
}

void SdlWindow::KeepPointer() {
    if (!anchor_) return;
    const PagePoint output = OutputAt(Layout(), *anchor_);
    int window_w = 0, window_h = 0, output_w = 0, output_h = 0;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
    if (output_w <= 0 || output_h <= 0) return;
    const int x = static_cast<int>(std::floor(output.x)) * window_w / output_w;
    const int y = static_cast<int>(std::floor(output.y)) * window_h / output_h;
    SDL_WarpMouseInWindow(window_, std::clamp(x, 0, window_w - 1), std::clamp(y, 0, window_h - 1));
}

void SdlWindow::FillScreenByHand() {
    SDL_Rect screen{};
    int width = 0, height = 0;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0 ||
        !ServerWindowSize(window_, width, height) || (width == screen.w && height == screen.h))
        return;
    placed_by_hand_ = PlaceOnServer(window_, screen);
}

// Full screen on the desktop's own mode; back in a window, the window has its old size.
// The desktop's pointer stays over the page pixel it was over.
void SdlWindow::ToggleFullscreen() {
    anchor_ = PointerOnPage();
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) {
        SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
        SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        FillScreenByHand();
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
        if (placed_by_hand_) SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
        placed_by_hand_ = false;
    }
    KeepPointer();
    shown_.reset();
}

// The file is created under a name no other file has (a second game saving into the same
// folder takes the next number); one that cannot be written whole is removed. Either way the
// window's title says so for a few seconds, and one line goes to stderr.
void SdlWindow::SaveScreenshot() {
    if (!core_) return;
    try {
        // The picks folder is made at the first save; a screenshot may come before it.
        std::filesystem::create_directories(options_.screenshot_dir);
        OutputFile out = OutputFile::CreateNumbered(options_.screenshot_dir / (ScreenshotStem() + ".png"), "screenshot");
        try {
            WritePagePng(core_->CurrentPage(), out);
        } catch (...) {
            out.Discard();
            throw;
        }
        std::fprintf(stderr, "keno: screenshot %s\n", out.Path().c_str());
        ShowInTitle("saved " + out.Path().filename().string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "keno: screenshot not saved: %s\n", e.what());
        ShowInTitle("screenshot not saved");
    }
}

void SdlWindow::ShowInTitle(const std::string& notice) {
    SDL_SetWindowTitle(window_, (std::string(kTitle) + " - " + notice).c_str());
    title_until_us_ = clock_.NowMicros() + kTitleNoticeMicros;
}

void SdlWindow::RestoreTitle() {
    if (title_until_us_ < 0 || clock_.NowMicros() < title_until_us_) return;
    SDL_SetWindowTitle(window_, kTitle);
    title_until_us_ = -1;
}

}  // namespace keno
