#include "platform/platform.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"
#include "platform/through_outcomes.h"

namespace keno {
namespace {

// Null outside every PlatformScope; CurrentPlatform dereferences it unchecked.
Platform* g_current = nullptr;

constexpr int kMaxLineInput = 255;
constexpr double kMaxSoundingTicks = 2048;

// 18.2 ticks make one second, so 9.1 ticks give 500,000 microseconds.
int64_t TicksToMicros(double ticks) { return std::llround(ticks * 1'000'000.0 / kTicksPerSecond); }

// The game is busy while it waits for a tone to end: a click given then is not carried out
// later (mouse_driver.h), but in the replay of a recording made before that rule.
class Busy {
public:
    explicit Busy(Platform& p) : mouse_(p.mouse), busy_(!p.busy_clicks_kept) {
        if (busy_) mouse_.SetBusy(true);
    }
    ~Busy() { if (busy_) mouse_.SetBusy(false); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    MouseDriver& mouse_;
    bool busy_;
};

// Waits until the tone now sounding has ended and returns that moment. Every wait shows the
// page as it is (a window presents it then), so the fills still waiting are painted first,
// with a window to show it or without.
int64_t WaitForTone(Platform& p) {
    const int64_t start = std::max(p.backend.NowMicros(), p.tone_end_us);
    p.page.PaintWaitingFills();
    const Busy busy(p);
    p.backend.WaitUntil(start);
    return start;
}

// Moves the cursor one cell back, over the end of the row above if need be.
void CursorBack(Page& page) {
    // At row 1, column 1 neither branch applies and the cursor stays.
    if (page.CursorColumn() > 1)
        page.Locate(page.CursorRow(), page.CursorColumn() - 1);
    else if (page.CursorRow() > 1)
        page.Locate(page.CursorRow() - 1, page.Columns());
}

// A line typed with echo, up to Enter; Backspace takes back the last character.
std::string ReadLine() {
    Page& page = CurrentPlatform().page;
    std::string line;
    for (;;) {
        const std::string key = ReadKey();
        // An empty string means no key was ready, and a leading zero byte marks a key without a
        // character; neither belongs in the line.
        if (key.empty() || key[0] == '\0') continue;
        const unsigned char c = static_cast<unsigned char>(key[0]);
        if (c == '\r') return line;
        if (c == '\b') {
            if (line.empty()) continue;
            line.pop_back();
            CursorBack(page);
            // The blank wipes the character but moves the cursor on, hence the second step back.
            page.PrintText(" ", false);
            CursorBack(page);
        } else if (c >= ' ' && line.size() < kMaxLineInput) {
            // Past 255 characters further ones are dropped without echo, while Enter and Backspace
            // still work. The comparison is unsigned, so characters from 128 up are accepted too.
            line += key[0];
            page.PrintText(key, false);
        }
    }
}

}  // namespace

Platform::Platform(Backend& b, PlatformSetup setup)
    : backend(b), mouse(setup.mouse), files(setup.directory), vga(setup.vga), paint_watch(setup.paint_watch),
      busy_clicks_kept(setup.busy_clicks_kept) {}

Platform::~Platform() = default;

void Platform::PushKey(const std::string& key) { keys.Push(key); }
void Platform::MovePointer(int x, int y) { mouse.MoveTo(x, y); }
void Platform::PressButtons(int buttons) { mouse.Press(buttons); }
void Platform::ReleaseButtons(int buttons) { mouse.Release(buttons); }

PointerView Platform::Pointer() const {
    if (!mouse.CursorVisible()) return {};
    return {true, mouse.X(), mouse.Y()};
}

Platform& CurrentPlatform() { return *g_current; }

// Scopes nest: each remembers the Platform before it and puts it back, so they must end in the
// reverse order of their making.
PlatformScope::PlatformScope(Platform& platform) : previous_(g_current) { g_current = &platform; }
PlatformScope::~PlatformScope() { g_current = previous_; }

void Tone(int hz, double ticks) {
    // The range of `ticks` is tested in negated form so that a NaN, which fails every comparison,
    // is refused as well.
    if (hz < 37 || hz > 32767 || !(ticks >= 0 && ticks <= 65535))
        throw PlatformError(ErrorCode::IllegalFunctionCall, "Tone");
    Platform& p = CurrentPlatform();
    const int64_t start = WaitForTone(p);
    // The next tone waits for the full length, but the backend is given an end no later than 2048
    // ticks after the start. A tone of 4000 ticks thus sounds for about 112.5 seconds and holds
    // back the next for about 219.8.
    p.tone_end_us = start + TicksToMicros(ticks);
    p.backend.StartTone(hz, ticks, start, start + TicksToMicros(std::min(ticks, kMaxSoundingTicks)));
}

void Beep() {
    Platform& p = CurrentPlatform();
    const int64_t start = WaitForTone(p);
    p.tone_end_us = start + p.backend.AlertMicros();
    p.backend.StartAlert(start);
}

std::string ReadKey() {
    Platform& p = CurrentPlatform();
    if (p.keys.empty()) {
        if (!p.idle_poll.EmptyReadWaits()) return "";
        p.page.PaintWaitingFills();
        p.backend.WaitForInput();
        if (p.keys.empty()) return "";
    }
    p.idle_poll.KeyRead();
    return p.keys.Pop();
}

int16_t InputNumber(std::string_view prompt) {
    for (;;) {
        PrintText(prompt);
        PrintText("? ");
        int16_t value = 0;
        switch (ParseNumberLine(ReadLine(), value)) {
        // A good number returns without ending the line: the cursor stays behind the typed text.
        // Both failures start a new line and ask again with the whole prompt.
        case NumberLine::Ok: return value;
        case NumberLine::Overflow:
            PrintText("", LineEnd::Yes);
            PrintText("Overflow");
            [[fallthrough]];
        case NumberLine::NotANumber:
            PrintText("", LineEnd::Yes);
            PrintText("Redo from start", LineEnd::Yes);
            break;
        }
    }
}

float Timer() { return TimerAt(CurrentPlatform().backend.ClockHundredths()); }

// The largest argument, 8,639,999, is below 2^24, so the conversion to float is exact and only the
// division rounds: 4,321,250 gives 43212.5.
float TimerAt(int64_t hundredths) { return static_cast<float>(hundredths) / 100.0f; }

void SeedRandom(double x) { CurrentPlatform().random.Seed(x); }
float Random() { return CurrentPlatform().random.Next(); }

void CloseFile(int number) {
    ThroughOutcomes(FileOperation::CloseFile, [&] { CurrentPlatform().files.CloseFile(number); });
}

void EndProgram() {
    // The files are closed before the throw, so that this does not depend on who catches
    // ProgramEnd.
    CurrentPlatform().files.CloseAll();
    throw ProgramEnd{};
}

void RoundEnded() { CurrentPlatform().backend.RoundEnded(); }

MouseRegisters MouseInterrupt(MouseRegisters registers) {
    Platform& p = CurrentPlatform();
    // A status call sees the events that came since the last wait (a button let go while
    // the game was busy); waiting until now lets them in without letting any time pass.
    if (registers.ax == kMouseStatus) {
        p.page.PaintWaitingFills();
        p.backend.WaitUntil(p.backend.NowMicros());
    }
    const MouseRegisters out = p.mouse.Call(registers);
    if (registers.ax == kMouseStatus && out.bx != 0) p.idle_poll.ButtonSeen();
    return out;
}
bool MouseDriverInstalled() { return CurrentPlatform().mouse.Installed(); }

void ShowErrorReport(const PlatformError& error) {
    Platform& p = CurrentPlatform();
    p.files.Abandon();
    p.keys.clear();
    Page& page = p.page;
    page.SetColor(7);
    if (page.CursorColumn() != 1) page.PrintText("", true);
    page.PrintText(std::string(error.what()) + " in " + error.where(), true);
    page.PrintText(kReportKeyLine, true);
    while (ReadKey().empty()) {
    }
}

}  // namespace keno
