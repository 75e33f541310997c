// Whole games in the real window under a virtual X server, played with real key presses and
// clicks (xdotool): the welcome, a bet, three picks by mouse (one click held long, as is END),
// a game with a key typed while it runs, Quit. The window is read back with ImageMagick's
// import and checked at the board's fill points, scaled to it. Sessions recorded with
// --record are replayed headless: to the window's F12 screenshot when they end, to their last
// checkpoint and the last frame shown when they are killed. A click on Start during a reveal
// starts no second game.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/palette.h"
#include "platform/page.h"
#include "scenario.h"

namespace keno {
namespace {

using test::Pixel;

const char* const kXdotool = "/usr/bin/xdotool";
const char* const kImport = "/usr/bin/import";

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The window as it looks now, read back as page colours at the page's scale and offset.
class Shot {
public:
    bool Read(const std::filesystem::path& ppm) {
        std::ifstream in(ppm, std::ios::binary);
        std::string magic;
        int max = 0;
        if (!(in >> magic >> width_ >> height_ >> max) || magic != "P6" || max != 255) return false;
        in.get();
        rgb_.resize(static_cast<std::size_t>(width_) * height_ * 3);
        if (!in.read(reinterpret_cast<char*>(rgb_.data()), static_cast<std::streamsize>(rgb_.size()))) return false;
        scale_ = std::min(width_ / 640, height_ / 480);
        left_ = (width_ - 640 * scale_) / 2;
        top_ = (height_ - 480 * scale_) / 2;
        return scale_ >= 1;
    }
    // The palette index of page pixel p, or -1 for a colour not in the palette.
    int Color(Pixel p) const {
        if (rgb_.empty()) return -1;
        const std::size_t at = (static_cast<std::size_t>(top_ + scale_ * p.y + scale_ / 2) * width_ +
                                left_ + scale_ * p.x + scale_ / 2) * 3;
        for (int c = 0; c < 16; ++c) {
            const Rgb& v = kVgaPalette[c];
            if (rgb_[at] == v.r && rgb_[at + 1] == v.g && rgb_[at + 2] == v.b) return c;
        }
        return -1;
    }
    // Where page pixel p is in the window.
    Pixel InWindow(Pixel p) const { return {left_ + scale_ * p.x + scale_ / 2, top_ + scale_ * p.y + scale_ / 2}; }

private:
    int width_ = 0, height_ = 0, scale_ = 0, left_ = 0, top_ = 0;
    std::vector<uint8_t> rgb_;
};

class WindowGame : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        ASSERT_TRUE(std::filesystem::exists(kXdotool)) << "install xdotool";
        ASSERT_TRUE(std::filesystem::exists(kImport)) << "install imagemagick";
        test::WriteFile(dir_ / "DUDE10.DAT", "0\r\n");
    }

    void TearDown() override {
        if (game_pid_ > 0 && game_.joinable()) kill(game_pid_, SIGKILL);  // only after a failure
        if (game_.joinable()) game_.join();
    }

    // Starts the game and finds its window; a connection to the virtual X server now and then
    // fails at once, so a game that ends before its window shows is started again.
    void Start(const std::vector<std::string>& args = {}) {
        for (int attempt = 1; attempt <= 5 && window_.empty(); ++attempt) {
            if (game_.joinable()) game_.join();
            finished_ = false;
            std::vector<std::string> argv = {KENO_BINARY};
            argv.insert(argv.end(), args.begin(), args.end());
            // A start that failed may have left its recording behind.
            std::filesystem::remove(dir_ / "session.krec");
            game_ = std::thread([this, argv] {
                outcome_ = test::RunProgram(dir_.path(), argv, [] { setenv("SDL_AUDIODRIVER", "dummy", 1); }, 300);
                finished_ = true;
            });
            const test::ProgramRun found =
                Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Keno$"}, 30);
            if (found.status == 0 && !finished_) window_ = Trimmed(found.output.substr(0, found.output.find('\n')));
        }
        ASSERT_FALSE(window_.empty()) << "the game window never showed";
        game_pid_ = std::stoi(Xdotool({"getwindowpid", window_}).output);
        ASSERT_EQ(Xdotool({"windowfocus", "--sync", window_}).status, 0);
    }

    test::ProgramRun Xdotool(std::vector<std::string> args, int seconds = 20) {
        args.insert(args.begin(), kXdotool);
        return test::RunProgram(dir_.path(), args, {}, seconds);
    }

    Shot Look() {
        Shot shot;
        const std::filesystem::path file = dir_ / "window.ppm";
        const test::ProgramRun run = test::RunProgram(dir_.path(), {kImport, "-silent", "-window", window_, "-depth", "8", file.string()}, {}, 30);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(shot.Read(file));
        return shot;
    }

    // Looks at the window until `ready` holds, for up to a minute: the game paces itself by
    // real tones, and a loaded machine may be slow.
    testing::AssertionResult Until(const std::string& what, const std::function<bool(const Shot&)>& ready) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            shot_ = Look();
            if (ready(shot_)) return testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() > deadline || finished_)
                return testing::AssertionFailure() << "the window never showed " << what;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    // A left click at page pixel p, then the pointer goes to the bottom right corner, away
    // from every point the test looks at. A slow click holds the button down as a hand does,
    // far longer than the game takes to act on it and wait again.
    void Click(Pixel p, bool slow = false) {
        const Pixel w = shot_.InWindow(p), away = shot_.InWindow({639, 479});
        const std::string x = std::to_string(w.x), y = std::to_string(w.y);
        if (slow) {
            ASSERT_EQ(Xdotool({"mousemove", "--window", window_, x, y, "mousedown", "1"}).status, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            ASSERT_EQ(Xdotool({"mouseup", "1"}).status, 0);
        } else {
            ASSERT_EQ(Xdotool({"mousemove", "--window", window_, x, y, "click", "1"}).status, 0);
        }
        ASSERT_EQ(Xdotool({"mousemove", "--window", window_, std::to_string(away.x), std::to_string(away.y)}).status, 0);
    }

    void Key(const std::string& key) { ASSERT_EQ(Xdotool({"key", key}).status, 0); }

    test::TempDir dir_;
    Shot shot_;  // the window as Until last saw it
    std::thread game_;
    std::atomic<bool> finished_{false};
    test::ProgramRun outcome_;
    std::string window_;
    pid_t game_pid_ = -1;
};

bool BarIs(const Shot& s, const std::vector<int>& colors) {
    for (int box = 1; box <= 7; ++box)
        if (s.Color(test::MenuPoint(box)) != colors[box - 1]) return false;
    return true;
}

const std::vector<int> kMainBar = {1, 1, 1, 1, 1, 1, 1}, kBetBar = {1, 1, 1, 1, 9, 9, 1},
                       kPickBar = {1, 0, 0, 0, 0, 0, 1};

// The bet menu's bar, the board still unpainted by a draw.
bool BetMenu(const Shot& s) { return BarIs(s, kBetBar) && s.Color(test::CellPoint(1)) == 1; }

// The welcome: "CLICK! or Press a key to Continue..." in yellow on text row 3.
bool Welcome(const Shot& s) {
    for (int x = 180; x < 460; ++x)
        if (s.Color({x, 38}) == 14) return true;
    return false;
}

// Slot k shows a drawn number: a hit or a miss.
bool SlotDrawn(const Shot& s, int k) { return s.Color(test::SlotPoint(k)) == 4 || s.Color(test::SlotPoint(k)) == 9; }

// The game is over when every slot is revealed and the main menu is back.
bool GameOver(const Shot& s) {
    for (int k = 1; k <= 20; ++k)
        if (!SlotDrawn(s, k)) return false;
    return BarIs(s, kMainBar);
}

TEST_F(WindowGame, AWholeGameWithRealKeysAndClicks) {
    Start();
    ASSERT_TRUE(Until("the welcome", Welcome));
    Click({320, 240});
    ASSERT_TRUE(Until("the bet menu", BetMenu));
    Key("2");
    ASSERT_TRUE(Until("the main menu", [](const Shot& s) { return BarIs(s, kMainBar); }));
    Click({60, 440});  // Erase
    ASSERT_TRUE(Until("the picking bar", [](const Shot& s) { return BarIs(s, kPickBar); }));
    // One click is one pick, however long the button is held: the first cell is clicked slowly.
    const std::vector<int> picks = {5, 23, 67};
    for (int n : picks) {
        Click(test::CellPoint(n), n == 5);
        ASSERT_TRUE(Until("cell " + std::to_string(n) + " picked",
                          [n](const Shot& s) { return s.Color(test::CellPoint(n)) == 7; }));
    }
    Click({550, 440}, true);  // END, held: the main menu's Quit box under it stays unchosen
    ASSERT_TRUE(Until("the main menu after picking", [](const Shot& s) { return BarIs(s, kMainBar); }));
    Key("s");
    Key("e");  // typed while the game runs: the main menu's wait throws it away afterwards
    ASSERT_TRUE(Until("the end of the game", GameOver));
    const Shot& shot = shot_;

    int drawn = 0, hit_cells = 0, hit_slots = 0;
    for (int n = 1; n <= 80; ++n) {
        const int color = shot.Color(test::CellPoint(n));
        const bool picked = std::find(picks.begin(), picks.end(), n) != picks.end();
        if (picked) {
            EXPECT_TRUE(color == 4 || color == 7) << "picked cell " << n << " is " << color;
        } else {
            EXPECT_TRUE(color == 9 || color == 1) << "cell " << n << " is " << color;
        }
        drawn += color == 4 || color == 9;
        hit_cells += color == 4;
    }
    for (int k = 1; k <= 20; ++k) hit_slots += shot.Color(test::SlotPoint(k)) == 4;
    EXPECT_EQ(drawn, 20);
    EXPECT_EQ(hit_cells, hit_slots);
    EXPECT_EQ(shot.Color({152, 6}), 9);  // the top box

    Key("q");
    game_.join();
    game_pid_ = -1;
    EXPECT_EQ(outcome_.status, 0) << outcome_.output;
    EXPECT_EQ(test::ReadFile(dir_ / "DUDE10.DAT"), "5\r\n23\r\n67\r\n0\r\n");
}

// Sessions recorded in the window, replayed headless by the game binary.
class RecordedWindowGame : public WindowGame {
protected:
    // Starts a game from the main menu and waits for its end: first for the board to clear,
    // so that the end of the game before is not taken for it.
    void PlayOneGame() {
        Key("s");
        ASSERT_TRUE(Until("the game under way", [](const Shot& s) { return !GameOver(s); }));
        ASSERT_TRUE(Until("the end of the game", GameOver));
    }

    // Starts a recorded game and takes it past the welcome by key and the bet menu by `bet`.
    void RecordToTheMainMenu(const std::string& bet) {
        Start({"--record", "session.krec"});
        ASSERT_TRUE(Until("the welcome", Welcome));
        Key("Return");
        ASSERT_TRUE(Until("the bet menu", BetMenu));
        Key(bet);
        ASSERT_TRUE(Until("the main menu", [](const Shot& s) { return BarIs(s, kMainBar); }));
    }

    // Replays `recording` (of the game's folder) headless in `in`.
    test::ProgramRun Replay(std::vector<std::string> args, const test::TempDir* in = nullptr,
                            const std::string& recording = "session.krec") {
        args.insert(args.begin(), {KENO_BINARY, "--headless", "--replay", (dir_ / recording).string()});
        return test::RunProgram((in ? *in : replayed_).path(), args);
    }

    // The state so far, from a replay of the recording as it stands.
    nlohmann::json StateSoFar() {
        const test::TempDir scratch;
        const test::ProgramRun run = Replay({"--state", "s.json"}, &scratch);
        EXPECT_EQ(run.status, 0) << run.output;
        return nlohmann::json::parse(test::ReadFile(scratch / "s.json"));
    }
    int CreditsSoFar() { return StateSoFar()["credits"].get<int>(); }

    // Reads the recording as it is written, line by line, for up to a minute, until `ready`
    // holds for its lines.
    testing::AssertionResult UntilRecorded(const std::string& what,
                                           const std::function<bool(const std::vector<std::string>&)>& ready) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            recorded_.clear();
            std::ifstream in(dir_ / "session.krec");
            for (std::string line; std::getline(in, line);) recorded_.push_back(line);
            if (ready(recorded_)) return testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() > deadline)
                return testing::AssertionFailure() << "the recording never held " << what;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    std::vector<uint8_t> Png(const std::filesystem::path& file) {
        int width = 0, height = 0;
        std::vector<uint8_t> pixels = test::ReadIndexedPng(file, width, height);
        EXPECT_EQ(width, kPageWidth) << file;
        EXPECT_EQ(height, kPageHeight) << file;
        return pixels;
    }

    test::TempDir replayed_;
    std::vector<std::string> recorded_;  // the recording's lines as UntilRecorded last read them
};

// Where in a recording's lines the first button press is, and the first checkpoint of a game
// (lines.size() for none).
std::size_t FirstPress(const std::vector<std::string>& lines) {
    return std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find(" p ") != std::string::npos; }) -
           lines.begin();
}
std::size_t FirstGame(const std::vector<std::string>& lines) {
    return std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("g 1 ", 0) == 0; }) -
           lines.begin();
}

TEST_F(RecordedWindowGame, ReplaysHeadlessToTheWindowsScreenshotAndPicks) {
    Start({"--record", "session.krec"});
    ASSERT_TRUE(Until("the welcome", Welcome));
    Click({320, 240});
    ASSERT_TRUE(Until("the bet menu", BetMenu));
    Key("2");
    ASSERT_TRUE(Until("the main menu", [](const Shot& s) { return BarIs(s, kMainBar); }));
    Key("t");  // the sound off
    for (const char* step : {"less", "greater", "greater"}) {
        Key(step);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    Click({60, 440});  // Erase
    ASSERT_TRUE(Until("the picking bar", [](const Shot& s) { return BarIs(s, kPickBar); }));
    for (int n : {5, 23}) {
        Click(test::CellPoint(n));
        ASSERT_TRUE(Until("cell " + std::to_string(n) + " picked",
                          [n](const Shot& s) { return s.Color(test::CellPoint(n)) == 7; }));
    }
    // A key turns to the keyboard; a line that is no number is refused with "Redo from start".
    Key("x");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (const char* line : {"x", "67", "71"}) {
        ASSERT_EQ(Xdotool({"type", line}).status, 0);
        Key("Return");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (line[0] == 'x') {
            const std::string text = StateSoFar()["text"].dump();
            EXPECT_NE(text.find("Redo from start"), std::string::npos) << text;
        }
    }
    ASSERT_TRUE(Until("cell 71 picked", [](const Shot& s) { return s.Color(test::CellPoint(71)) == 7; }));
    Key("Return");  // an empty line ends the picking
    ASSERT_TRUE(Until("the main menu after picking", [](const Shot& s) { return BarIs(s, kMainBar); }));
    // Games until one has paid, two at least: four picks win about one game in four.
    int games = 0;
    for (bool won = false; games < 2 || (!won && games < 24);) {
        PlayOneGame();
        if (HasFatalFailure()) return;
        ++games;
        won = CreditsSoFar() > 200 - 2 * games;
    }
    EXPECT_GT(CreditsSoFar(), 200 - 2 * games) << "no game of " << games << " paid";
    Key("F12");
    std::filesystem::path screenshot;
    for (int tries = 0; tries < 100 && screenshot.empty(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            if (entry.path().extension() == ".png") screenshot = entry.path();
    }
    ASSERT_FALSE(screenshot.empty()) << "F12 wrote no screenshot";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // written whole
    Key("q");
    game_.join();
    game_pid_ = -1;
    ASSERT_EQ(outcome_.status, 0) << outcome_.output;

    // In its own folder (--dir), so that the picks it saves can be compared.
    const test::ProgramRun replay = Replay({"--screenshot", "replay.png", "--state", "replay.json", "--dir", "."});
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("keno: the replay matches the recording\n"), std::string::npos) << replay.output;
    const std::vector<uint8_t> window = Png(screenshot), again = Png(replayed_ / "replay.png");
    ASSERT_EQ(window.size(), again.size());
    int differing = 0;
    for (std::size_t i = 0; i < window.size(); ++i) differing += window[i] != again[i];
    EXPECT_EQ(differing, 0) << "pixels of the replay differ from the F12 screenshot";
    EXPECT_EQ(test::ReadFile(replayed_ / "DUDE10.DAT"), test::ReadFile(dir_ / "DUDE10.DAT"));
    EXPECT_EQ(test::ReadFile(dir_ / "DUDE10.DAT"), "5\r\n23\r\n67\r\n71\r\n0\r\n");
    std::printf("recorded %d games in %ju bytes\n", games, std::filesystem::file_size(dir_ / "session.krec"));
    // For the figures of docs/recording.md: the session and the screenshot pair, kept.
    if (const char* keep = std::getenv("KENO_KEEP_SESSION")) {
        std::filesystem::create_directories(keep);
        for (const auto& [from, to] : {std::pair{dir_ / "session.krec", "session.krec"},
                                       std::pair{screenshot, "window-f12.png"},
                                       std::pair{replayed_ / "replay.png", "replay.png"}})
            std::filesystem::copy_file(from, std::filesystem::path(keep) / to,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

// The session's keys in the window: F5 quick picks ten numbers (none are picked), F6 starts
// auto-play, and a key while its first game runs stops it there, the key never reaching the
// game. The recording holds the keys the session typed: it replays headless to "matches", one
// game long.
TEST_F(RecordedWindowGame, QuickPickAndAutoPlayByTheSessionsKeysReplayHeadless) {
    RecordToTheMainMenu("1");
    if (HasFatalFailure()) return;
    Key("F5");
    ASSERT_TRUE(Until("ten cells picked and the main menu", [](const Shot& s) {
        int picked = 0;
        for (int n = 1; n <= 80; ++n) picked += s.Color(test::CellPoint(n)) == 7;
        return picked == 10 && BarIs(s, kMainBar);
    }));
    Key("F6");
    ASSERT_TRUE(Until("the first game under way", [](const Shot& s) { return !GameOver(s) && !BarIs(s, kMainBar); }));
    Key("x");
    ASSERT_TRUE(Until("the end of the game", GameOver));
    Key("q");
    game_.join();
    game_pid_ = -1;
    ASSERT_EQ(outcome_.status, 0) << outcome_.output;

    const test::ProgramRun replay = Replay({"--stats", "stats.json", "--state", "state.json"});
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("keno: the replay matches the recording\n"), std::string::npos) << replay.output;
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(replayed_ / "stats.json"))["games"], 1);
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(replayed_ / "state.json"))["pick_count"], 10);
}

// A click on Start while the game reveals its numbers is not carried out after the game, as
// keys typed then are not: the recording holds the click, within the game, and one game; the
// Quit typed at the menu afterwards ends the run, and the replay matches.
TEST_F(RecordedWindowGame, AClickOnStartDuringTheRevealStartsNoSecondGame) {
    RecordToTheMainMenu("2");
    if (HasFatalFailure()) return;
    Key("s");
    ASSERT_TRUE(Until("the reveal under way", [](const Shot& s) { return SlotDrawn(s, 1) && !SlotDrawn(s, 20); }));
    // The pointer stays on Start, where a click carried out later would find it.
    const Pixel start = shot_.InWindow({140, 440});
    ASSERT_EQ(Xdotool({"mousemove", "--window", window_, std::to_string(start.x), std::to_string(start.y), "click", "1"}).status, 0);
    ASSERT_TRUE(UntilRecorded("the click and the game's end",
                              [](const auto& lines) { return FirstPress(lines) < lines.size() && FirstGame(lines) < lines.size(); }));
    ASSERT_LT(FirstPress(recorded_), FirstGame(recorded_)) << "the click came after the game";
    // Once the game's checkpoint is written, the game waits in the menu with no tone between:
    // a key typed now is the menu's.
    Key("q");
    for (int tries = 0; tries < 600 && !finished_; ++tries) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(finished_) << "Quit did not end the run: the click started another game";
    game_.join();
    game_pid_ = -1;
    ASSERT_EQ(outcome_.status, 0) << outcome_.output;
    ASSERT_TRUE(UntilRecorded("the end", [](const auto& lines) { return !lines.empty() && lines.back().rfind("end ", 0) == 0; }));
    EXPECT_EQ(std::count_if(recorded_.begin(), recorded_.end(), [](const std::string& l) { return l.rfind("g ", 0) == 0; }), 1)
        << "the recording holds another checkpoint than the game's";
    const test::ProgramRun replay = Replay({});
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("keno: the replay matches the recording\n"), std::string::npos) << replay.output;
}

// Killed without warning after two games, while the game waits in the picking, the session's
// recording holds every input the game took: its replay is checked up to game 2 and shows the
// last frame.
TEST_F(RecordedWindowGame, AKilledSessionReplaysToItsLastCheckpointAndTheLastFrameShown) {
    RecordToTheMainMenu("3");
    if (HasFatalFailure()) return;
    PlayOneGame();
    if (HasFatalFailure()) return;
    PlayOneGame();
    if (HasFatalFailure()) return;
    Click({60, 440});  // Erase
    ASSERT_TRUE(Until("the picking bar", [](const Shot& s) { return BarIs(s, kPickBar); }));
    Click(test::CellPoint(12));
    ASSERT_TRUE(Until("cell 12 picked", [](const Shot& s) { return s.Color(test::CellPoint(12)) == 7; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Shot last = Look();
    kill(game_pid_, SIGKILL);
    game_.join();
    game_pid_ = -1;

    const test::ProgramRun replay = Replay({"--screenshot", "replay.png"});
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("the replay matches the recording up to game 2 (the recording ends there)"),
              std::string::npos)
        << replay.output;
    const std::vector<uint8_t> again = Png(replayed_ / "replay.png");
    ASSERT_EQ(again.size(), std::size_t{kPageWidth} * kPageHeight);
    int differing = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            // The pointer, moved to the bottom right corner, covers only that pixel of the frame.
            if (!(x == kPageWidth - 1 && y == kPageHeight - 1))
                differing += last.Color({x, y}) != again[static_cast<std::size_t>(y) * kPageWidth + x];
    EXPECT_EQ(differing, 0) << "pixels of the replay differ from the last frame shown";
}

// A recording played back in the window shows the recorded game in real time and keeps its
// last frame until a key stops it: the frame is the headless replay's page.
TEST_F(RecordedWindowGame, AReplayInTheWindowShowsTheRecordedGame) {
    test::WriteFile(dir_ / "DUDE10.DAT", "45\r\n38\r\n20\r\n2\r\n3\r\n0\r\n");
    test::WriteFile(dir_ / "script.txt", "key x\nkey 2\nkey s\n");
    const test::ProgramRun record = test::RunProgram(
        dir_.path(), {KENO_BINARY, "--headless", "--script", "script.txt", "--record", "session.krec"});
    ASSERT_EQ(record.status, 0) << record.output;
    std::filesystem::rename(dir_ / "session.krec", dir_ / "played.krec");
    Start({"--replay", "played.krec"});
    ASSERT_TRUE(Until("the end of the replayed game", GameOver));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Shot last = Look();
    Key("q");
    game_.join();
    game_pid_ = -1;
    EXPECT_EQ(outcome_.status, 0) << outcome_.output;
    EXPECT_NE(outcome_.output.find("keno: replay stopped"), std::string::npos) << outcome_.output;

    const test::ProgramRun replay =
        Replay({"--screenshot", "replay.png", "--state", "replay.json"}, nullptr, "played.krec");
    ASSERT_EQ(replay.status, 0) << replay.output;
    const std::vector<uint8_t> again = Png(replayed_ / "replay.png");
    ASSERT_EQ(again.size(), std::size_t{kPageWidth} * kPageHeight);
    // The window draws the pointer over the page where the game last read it: its art's box
    // (11 x 17 pixels from the hot spot) is left out.
    const nlohmann::json state = nlohmann::json::parse(test::ReadFile(replayed_ / "replay.json"));
    const int px = state["mouse_cx"].get<int>(), py = state["mouse_dx"].get<int>();
    int differing = 0;
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            if (x < px || x >= px + 11 || y < py || y >= py + 17)
                differing += last.Color({x, y}) != again[static_cast<std::size_t>(y) * kPageWidth + x];
    EXPECT_EQ(differing, 0) << "pixels of the window differ from the headless replay";
}

}  // namespace
}  // namespace keno
