#pragma once
// The platform services the game runs on, called by their names from game code. They act on
// the current Platform, which owns the page, the keyboard queue, the mouse driver, the tone
// scheduler, the random generator and the text files, and drives a Backend for the devices.
// To its backend it is the InputSink and the CoreView, and nothing more.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/error.h"
#include "platform/idle_poll.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "platform/page.h"
#include "platform/random.h"
#include "platform/text_files.h"

namespace keno {

// Sees every Paint of the game, just before and just after the fill: a check can compare the
// fill with another. Only checks set one.
class PaintWatch {
public:
    virtual ~PaintWatch() = default;
    virtual void Before(const Page& page, int x, int y, int color, int border) = 0;
    virtual void After(const Page& page) = 0;
};

struct PlatformSetup {
    bool vga = true;  // false: the graphics mode switch fails
    MouseSetup mouse;
    std::filesystem::path directory = ".";  // where the game's files live
    PaintWatch* paint_watch = nullptr;  // a check's; the game runs with none
    // A replay of a recording made when a click given while the game was busy was carried
    // out later (format 1 and 2): it is again, so that such a recording replays as it ran.
    bool busy_clicks_kept = false;
};

class Platform final : public InputSink, public CoreView {
public:
    Platform(Backend& backend, PlatformSetup setup);
    ~Platform() override;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Backend& backend;
    Page page;
    KeyQueue keys;
    MouseDriver mouse;
    RandomGenerator random;
    TextFiles files;
    FileOutcomes* file_outcomes = nullptr;  // a recording's or a replay's, when there is one
    bool vga;
    PaintWatch* paint_watch;
    bool busy_clicks_kept;

    // End of the tone now sounding (or of the last one), in backend microseconds.
    int64_t tone_end_us = 0;
    // Which ReadKey waits for input.
    IdlePoll idle_poll;

    void PushKey(const std::string& key) override;
    void MovePointer(int x, int y) override;
    void PressButtons(int buttons) override;
    void ReleaseButtons(int buttons) override;
    const Page& CurrentPage() const override { return page; }
    PointerView Pointer() const override;
    int64_t ToneEndMicros() const override { return tone_end_us; }
};

// The Platform the operations below act on; set by PlatformScope.
Platform& CurrentPlatform();

class PlatformScope {
public:
    explicit PlatformScope(Platform& platform);
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

private:
    Platform* previous_;
};

enum class LineEnd { No, Yes };

// Screen.
void SetGraphicsMode();
void SetTextGrid(int columns, int rows);
void SetColor(int color);
void ClearScreen();
void Locate(std::optional<int> row, std::optional<int> column = {}, std::optional<int> cursor = {},
            std::optional<int> start = {}, std::optional<int> stop = {});
void PrintText(std::string_view text, LineEnd end = LineEnd::No);
void PrintNumber(int32_t n, LineEnd end = LineEnd::No);
void Paint(int x, int y, int color, int border);

// Sound: a tone waits for the one before it to end, starts, and returns at once.
inline constexpr double kTicksPerSecond = 18.2;
void Tone(int hz, double ticks);
void Beep();

// Keyboard.
std::string ReadKey();
int16_t InputNumber(std::string_view prompt);

// Clock and random numbers.
// The seconds since midnight, to the hundredth, as a single.
float Timer();
// What Timer returns at `hundredths` (0 to kHundredthsPerDay - 1) after midnight.
float TimerAt(int64_t hundredths);
void SeedRandom(double x);
float Random();

// Files.
void OpenInput(const std::string& name, int number);
void OpenOutput(const std::string& name, int number);
int16_t ReadInteger(int number);
void WriteInteger(int number, int32_t value);
bool AtEnd(int number);
void CloseFile(int number);

// Ends the program with exit status 0 (unwinds to main).
[[noreturn]] void EndProgram();

// A game is over and the main menu has the player again (a recording checks the state here).
void RoundEnded();

// Mouse.
MouseRegisters MouseInterrupt(MouseRegisters registers);
bool MouseDriverInstalled();

// The fatal error report: the message and where it happened, "Hit any key to return to
// system", one key. The caller then ends with exit status 255.
void ShowErrorReport(const PlatformError& error);
// The report's last line, from column 1.
inline constexpr std::string_view kReportKeyLine = "Hit any key to return to system";

}  // namespace keno
