#pragma once
// Runs the game headless, in process, from a script, each run on a fresh GameState and a
// fresh platform in its own temporary directory.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/fields.h"
#include "board/menu_bar.h"
#include "game/run.h"
#include "platform/day_clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "platform/platform_run.h"
#include "test_files.h"

namespace keno::test {

// Where box `n`'s label stands in the main menu, the bet menu and the picking.
inline Field MainLabel(int n) { return LabelField(Box(n).main); }
inline Field BetLabel(int n) { return LabelField(Box(n).bet); }
inline Field PickLabel(int n) { return LabelField(Box(n).pick); }

// `length` characters of a UTF-8 string from character `start` (0-based).
std::string Utf8Slice(const std::string& s, int start, int length);

struct RunSetup {
    PlatformSetup platform{};  // its directory is replaced by the run's own
    int64_t clock_hundredths = kNoonHundredths;
    std::string picks_file{};  // contents of DUDE10.DAT, if it should exist
    bool write_picks = false;
};

struct GameRun {
    RunOutcome outcome;
    nlohmann::json state;
    std::vector<nlohmann::json> trace;
    Page page;

    uint8_t Pixel(int x, int y) const { return page.Pixel(x, y); }
    // The text of `length` cells of a row from a column (1-based), as UTF-8 of the grid.
    std::string Text(int row, int column, int length) const;
    std::string Ink(int row, int column, int length) const;
    // The same over a board field: its whole width, or `length` cells from its start.
    std::string Text(const Field& f) const { return Text(f.row, f.column, f.width); }
    std::string Text(const Field& f, int length) const { return Text(f.row, f.column, length); }
    std::string Ink(const Field& f) const { return Ink(f.row, f.column, f.width); }
    std::string Ink(const Field& f, int length) const { return Ink(f.row, f.column, length); }
};

// Plays `script` in `dir` (which keeps DUDE10.DAT between runs).
GameRun PlayScript(const std::string& script, const RunSetup& setup, const TempDir& dir);
GameRun PlayScript(const std::string& script, const RunSetup& setup = {});

// Runs `write` with files limited to `bytes`, so that writing fails as on a full disk;
// returns the message of the platform error it raised, or "" when it raised none.
std::string WithFileSizeLimit(std::size_t bytes, const std::function<void()>& write);

struct ProgramRun {
    int status = -1;          // the exit status; -1 when killed (by the time limit or otherwise)
    std::string output;       // standard output and error together
    long max_rss_kb = 0;      // the largest resident set the program had
};

// Runs `argv` (argv[0] a path) in `dir`, with `before_exec` run in the child first (to set a
// limit or drop privileges); killed after `seconds`, so that a hang fails instead of waiting.
ProgramRun RunProgram(const std::filesystem::path& dir, const std::vector<std::string>& argv,
                      const std::function<void()>& before_exec = {}, int seconds = 60);

// Waits for the child `pid` to end, at most `seconds`; kills it after that. The wait's
// status, or nothing when it had to be killed.
std::optional<int> WaitOrKill(int pid, int seconds);

// Runs a shell command line; its standard output and error together, and its exit status
// (-1 when it did not exit normally).
struct ShellRun {
    int status = -1;
    std::string output;
};
ShellRun RunShell(const std::string& command);

// The pixels of an 8-bit indexed PNG (the page's screenshot format); empty if unreadable.
// `palette`, when given, is set to the file's palette.
std::vector<uint8_t> ReadIndexedPng(const std::filesystem::path& file, int& width, int& height,
                                    std::vector<Rgb>* palette = nullptr);

}  // namespace keno::test

namespace keno::test {

// A fresh GameState and a headless platform in a temporary directory, for calling game
// procedures directly; the page is in the board's 80 x 60 grid.
class GameFixture {
public:
    explicit GameFixture(const std::string& script = "");
    ~GameFixture();
    Platform& platform() const { return session_->platform; }
    const TempDir& dir() const { return dir_; }
    // Where the trace goes, outside the game's own directory.
    std::filesystem::path TracePath() const { return trace_dir_ / "trace.jsonl"; }
    // The trace as a reader sees it at the next input wait, one line per event: the backend
    // waits for input (the script must have none left to deliver) and the file is read.
    std::vector<std::string> TraceAtWait();
    // Row text of the grid from a column, as printed (code page 437 bytes, blanks for none).
    std::string Text(int row, int column, int length) const;
    std::string Text(const Field& f) const { return Text(f.row, f.column, f.width); }
    std::string Text(const Field& f, int length) const { return Text(f.row, f.column, length); }

private:
    TempDir dir_, trace_dir_;
    std::unique_ptr<PlatformRun<HeadlessBackend>> session_;
};

}  // namespace keno::test
