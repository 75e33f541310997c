#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/keys.h"
#include "platform/page.h"
#include "platform/palette.h"
#include "platform/platform.h"

namespace keno {
namespace {

constexpr int64_t kFrameMicros = 16'667;
constexpr int kSignalCheckMillis = 500;

constexpr int kSampleRate = 48'000;
constexpr int kBufferSamples = 512;
// How far ahead of the callback's last start a tone starting now is placed, so that a tone
// started a little late (after its wait returned) still begins on time on the device.
constexpr int64_t kLatencySamples = 2048;
constexpr int kMaxAudibleHz = 20'000;
constexpr double kAmplitude = 6000;
constexpr double kRampStep = 1.0 / 96;  // 2 ms attack and release

int64_t SamplesIn(int64_t us) { return std::llround(static_cast<double>(us) * kSampleRate / 1e6); }

constexpr std::array<uint32_t, 16> kArgb = [] {
    std::array<uint32_t, 16> argb{};
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const Rgb c = kVgaPalette[i];
        argb[i] = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
    return argb;
}();

// The mouse pointer, hot spot at the top left: 'X' black outline, 'o' white.
constexpr std::array<std::string_view, 17> kPointer = {
    "X          ",
    "XX         ",
    "XoX        ",
    "XooX       ",
    "XoooX      ",
    "XooooX     ",
    "XoooooX    ",
    "XooooooX   ",
    "XoooooooX  ",
    "XooooooooX ",
    "XoooooXXXXX",
    "XooXooX    ",
    "XoX XooX   ",
    "XX  XooX   ",
    "X    XooX  ",
    "     XooX  ",
    "      XX   ",
};

int64_t HundredthsSinceMidnight(std::chrono::system_clock::time_point wall) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(wall);
    const std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    const int64_t centis = std::chrono::duration_cast<std::chrono::milliseconds>(wall - seconds).count() / 10;
    return (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * int64_t{100} + centis;
}

// The scan code of a key without a character, or 0.
int ExtendedScanCode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) return scan::kF1 + (code - SDL_SCANCODE_F1);
    switch (code) {
    case SDL_SCANCODE_F11: return scan::kF11;
    case SDL_SCANCODE_F12: return scan::kF12;
    case SDL_SCANCODE_HOME: return scan::kHome;
    case SDL_SCANCODE_UP: return scan::kUp;
    case SDL_SCANCODE_PAGEUP: return scan::kPgUp;
    case SDL_SCANCODE_LEFT: return scan::kLeft;
    case SDL_SCANCODE_RIGHT: return scan::kRight;
    case SDL_SCANCODE_END: return scan::kEnd;
    case SDL_SCANCODE_DOWN: return scan::kDown;
    case SDL_SCANCODE_PAGEDOWN: return scan::kPgDn;
    case SDL_SCANCODE_INSERT: return scan::kIns;
    case SDL_SCANCODE_DELETE: return scan::kDel;
    default: return 0;
    }
}

// The character of a control key, or 0.
char ControlCharacter(SDL_Keycode key) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return '\r';
    case SDLK_ESCAPE: return '\x1B';
    case SDLK_BACKSPACE: return '\b';
    case SDLK_TAB: return '\t';
    default: return 0;
    }
}

int MouseButtonBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

[[noreturn]] void ThrowSdlError(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

SdlBackend::SdlBackend(const SdlOptions& options)
    : options_(options),
      start_(std::chrono::steady_clock::now()),
      start_hundredths_(HundredthsSinceMidnight(std::chrono::system_clock::now())),
      frame_(kPageWidth * kPageHeight, kArgb[0]) {
    try {
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) ThrowSdlError("cannot start SDL video");
        // Without a display SDL falls back to drivers that show nothing; only on request.
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        if (!SDL_GetHint(SDL_HINT_VIDEODRIVER) && (driver == "offscreen" || driver == "dummy"))
            throw std::runtime_error("cannot open the window: no display");

        SDL_Rect usable{};
        const int scale =
            SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * kPageWidth && usable.h >= 2 * kPageHeight
                ? 2
                : 1;
        window_ = SDL_CreateWindow("Keno", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * kPageWidth,
                                   scale * kPageHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) ThrowSdlError("cannot open the window");
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) ThrowSdlError("cannot draw in the window");
        CreatePageTexture();
        SDL_ShowCursor(SDL_DISABLE);
        SDL_StartTextInput();
        SDL_UpdateTexture(texture_, nullptr, frame_.data(), kPageWidth * sizeof(uint32_t));
        RenderFrame();
        SDL_RenderPresent(renderer_);

        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = kBufferSamples;
        want.callback = &SdlBackend::AudioCallback;
        want.userdata = this;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audio_ == 0) {
            std::fprintf(stderr, "Keno: no sound: %s\n", SDL_GetError());
        } else {
            callback_us_ = NowMicros();
            SDL_PauseAudioDevice(audio_, 0);
        }
    } catch (...) {
        Release();
        throw;
    }
}

SdlBackend::~SdlBackend() { Release(); }

void SdlBackend::Release() {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlBackend::CreatePageTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kPageWidth,
                                 kPageHeight);
    if (!texture_) ThrowSdlError("cannot make the page texture");
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

int64_t SdlBackend::NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
}

void SdlBackend::WaitUntil(int64_t t_us) {
    SDL_Event event;
    for (;;) {
        while (SDL_PollEvent(&event)) Handle(event);
        int64_t now = NowMicros();
        if (Stale() && now - last_present_us_ >= kFrameMicros) {
            Present(platform_->page);
            now = NowMicros();
        }
        if (now >= t_us) return;
        int64_t wait = t_us - now;
        if (Stale()) wait = std::min(wait, last_present_us_ + kFrameMicros - now);
        const int ms = static_cast<int>(std::clamp<int64_t>((wait + 999) / 1000, 1, kFrameMicros / 1000));
        if (SDL_WaitEventTimeout(&event, ms)) Handle(event);
    }
}

void SdlBackend::WaitForInput() {
    SDL_Event event;
    bool input = false;
    while (!input) {
        PresentIfStale();
        // Waking now and then lets SDL turn an interrupt signal (Ctrl+C) into a quit event.
        if (SDL_WaitEventTimeout(&event, kSignalCheckMillis)) input = Handle(event);
        while (SDL_PollEvent(&event)) input = Handle(event) || input;
    }
    PresentIfStale();
}

SdlBackend::Shown SdlBackend::Showing(const Page& page) const {
    const bool pointer = platform_ && platform_->mouse.CursorVisible();
    return {page.Generation(), pointer, pointer ? platform_->mouse.X() : 0, pointer ? platform_->mouse.Y() : 0};
}

bool SdlBackend::Stale() const { return platform_ && (!shown_ || *shown_ != Showing(platform_->page)); }

void SdlBackend::PresentIfStale() {
    if (Stale()) Present(platform_->page);
}

void SdlBackend::Present(const Page& page) {
    const std::vector<uint8_t>& pixels = page.Pixels();
    std::transform(pixels.begin(), pixels.end(), frame_.begin(), [](uint8_t c) { return kArgb[c & 15]; });
    const Shown shown = Showing(page);
    if (shown.pointer) {
        for (int row = 0; row < static_cast<int>(kPointer.size()) && shown.y + row < kPageHeight; ++row) {
            for (int column = 0; column < static_cast<int>(kPointer[row].size()) && shown.x + column < kPageWidth;
                 ++column) {
                const char mark = kPointer[row][column];
                if (mark != ' ')
                    frame_[(shown.y + row) * kPageWidth + shown.x + column] = mark == 'X' ? kArgb[0] : kArgb[15];
            }
        }
    }
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), kPageWidth * sizeof(uint32_t));
    RenderFrame();
    SDL_RenderPresent(renderer_);
    shown_ = shown;
    last_present_us_ = NowMicros();
}

SDL_Rect SdlBackend::PageRect() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    int w = 0, h = 0;
    if (const int scale = std::min(width / kPageWidth, height / kPageHeight); scale >= 1) {
        w = scale * kPageWidth;
        h = scale * kPageHeight;
    } else {
        const double fit = std::min(width / double{kPageWidth}, height / double{kPageHeight});
        w = std::max(1, static_cast<int>(std::lround(fit * kPageWidth)));
        h = std::max(1, static_cast<int>(std::lround(fit * kPageHeight)));
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}

void SdlBackend::RenderFrame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect rect = PageRect();
    SDL_RenderCopy(renderer_, texture_, nullptr, &rect);
}

std::vector<uint32_t> SdlBackend::ReadWindowPixels() {
    RenderFrame();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * static_cast<int>(sizeof(uint32_t))) != 0)
        ThrowSdlError("cannot read the window");
    return pixels;
}

bool SdlBackend::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: throw ProgramEnd{};
    case SDL_KEYDOWN: return KeyDown(event.key);
    case SDL_TEXTINPUT: return TextInput(event.text.text);
    case SDL_MOUSEMOTION:
        MovePointer(event.motion.x, event.motion.y);
        return platform_ != nullptr;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int bit = MouseButtonBit(event.button.button);
        if (!platform_ || bit == 0) return false;
        MovePointer(event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            platform_->mouse.Press(bit);
        else
            platform_->mouse.Release(bit);
        return true;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event != SDL_WINDOWEVENT_EXPOSED && event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED)
            return false;
        shown_.reset();
        return true;
    case SDL_RENDER_DEVICE_RESET:  // the renderer lost its textures
        CreatePageTexture();
        shown_.reset();
        return true;
    case SDL_RENDER_TARGETS_RESET:
        shown_.reset();
        return true;
    default: return false;
    }
}

bool SdlBackend::KeyDown(const SDL_KeyboardEvent& key) {
    if ((key.keysym.mod & KMOD_ALT) && (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER)) {
        if (!key.repeat) {
            const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            shown_.reset();
        }
        return false;
    }
    if (!platform_) return false;
    if (const char c = ControlCharacter(key.keysym.sym)) {
        platform_->keys.push_back(CharacterKey(c));
        return true;
    }
    if (const int code = ExtendedScanCode(key.keysym.scancode)) {
        platform_->keys.push_back(ExtendedKey(code));
        return true;
    }
    return false;
}

bool SdlBackend::TextInput(const char* text) {
    if (!platform_) return false;
    bool queued = false;
    // Code page 437 agrees with ASCII on the printable characters, and every byte of a
    // longer UTF-8 sequence is 0x80 or above, so the printable ASCII bytes are the keys.
    for (const char* p = text; *p; ++p) {
        if (*p >= 0x20 && *p <= 0x7E) {
            platform_->keys.push_back(CharacterKey(*p));
            queued = true;
        }
    }
    return queued;
}

void SdlBackend::MovePointer(int window_x, int window_y) {
    if (!platform_) return;
    int window_w = 0, window_h = 0, output_w = 0, output_h = 0;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
    if (window_w <= 0 || window_h <= 0) return;
    const SDL_Rect rect = PageRect();
    const int64_t pixel_x = int64_t{window_x} * output_w / window_w;
    const int64_t pixel_y = int64_t{window_y} * output_h / window_h;
    platform_->mouse.MoveTo(static_cast<int>((pixel_x - rect.x) * kPageWidth / rect.w),
                            static_cast<int>((pixel_y - rect.y) * kPageHeight / rect.h));
}

void SdlBackend::StartTone(int hz, double, int64_t start_us, int64_t end_us) { Schedule(hz, start_us, end_us); }

void SdlBackend::StartAlert(int64_t start_us) { Schedule(kAlertHz, start_us, start_us + kAlertMicros); }

// A tone that starts where the one before it ended joins it sample for sample; any other
// starts at its time as the clock maps onto the device (at once if that is already past).
void SdlBackend::Schedule(int hz, int64_t start_us, int64_t end_us) {
    if (audio_ == 0) return;
    SDL_LockAudioDevice(audio_);
    if (start_us != chain_end_us_ || chain_end_sample_ < position_) {
        chain_us_ = start_us;
        chain_sample_ = std::max({callback_sample_ + SamplesIn(start_us - callback_us_) + kLatencySamples,
                                  position_, chain_end_sample_});
    }
    const int64_t start = chain_sample_ + SamplesIn(start_us - chain_us_);
    const int64_t end = chain_sample_ + SamplesIn(end_us - chain_us_);
    chain_end_us_ = end_us;
    chain_end_sample_ = end;
    if (hz <= kMaxAudibleHz && end > start) tones_.push_back({start, end, hz});
    SDL_UnlockAudioDevice(audio_);
}

void SdlBackend::AudioCallback(void* self, Uint8* stream, int len) {
    static_cast<SdlBackend*>(self)->Generate(reinterpret_cast<int16_t*>(stream),
                                             len / static_cast<int>(sizeof(int16_t)));
}

void SdlBackend::Generate(int16_t* out, int count) {
    callback_sample_ = position_;
    callback_us_ = NowMicros();
    for (int i = 0; i < count; ++i, ++position_) {
        while (!tones_.empty() && tones_.front().end <= position_) tones_.pop_front();
        const bool on = !tones_.empty() && tones_.front().start <= position_;
        if (on) hz_ = tones_.front().hz;
        gain_ = on ? std::min(1.0, gain_ + kRampStep) : std::max(0.0, gain_ - kRampStep);
        phase_ += hz_ / double{kSampleRate};
        if (phase_ >= 1) phase_ -= 1;
        out[i] = static_cast<int16_t>(std::lround((phase_ < 0.5 ? kAmplitude : -kAmplitude) * gain_));
    }
}

}  // namespace keno
