// Recordings: the format read back as written, checkpoints as one short line a game, files
// never overwritten, what a recording's size grows with, the picks file taken from the
// recording and the player's own left alone, the replay's verdicts, recordings cut anywhere,
// and hostile recordings refused by the game binary with a clear message, exit status 2 and
// nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <regex>
#include <set>

#include "game/run.h"
#include "harness.h"
#include "scenario.h"
#include "platform/headless/script.h"
#include "platform/record/recorder.h"
#include "platform/record/replayer.h"
#include "platform/platform_run.h"
#include "recorded_run.h"
#include "state/game_state.h"
#include "state/picks_file.h"
#include "state/state_dump.h"
#include "platform/record/checkpoint_values.h"
#include "platform/record/recording_reader.h"
#include "platform/record/recording_words.h"
#include "platform/record/recording_writer.h"

namespace keno {
namespace {

using test::ProgramRun;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The draw at noon; ten picks of it hit ten of ten, which pays 10000 times the bet.
constexpr const char* kTenOfTheNoonDraw = "45\r\n38\r\n20\r\n52\r\n37\r\n23\r\n44\r\n60\r\n34\r\n33\r\n";

ProgramRun Keno(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), KENO_BINARY);
    return test::RunProgram(dir.path(), args);
}

// Records `script` headless in `dir`; returns the recording's text.
std::string Record(const TempDir& dir, const std::string& script, int status = 0) {
    WriteFile(dir / "script.txt", script);
    const ProgramRun run = Keno(dir, {"--headless", "--script", "script.txt", "--record", "session.krec"});
    EXPECT_EQ(run.status, status) << run.output;
    return ReadFile(dir / "session.krec");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(RecordingFormat, ReadsBackWhatItWrote) {
    Recording written;
    written.setup = {{true, false, -1}, false, {FileStart::Kind::Bytes, ErrorCode::PathFileAccessError, "7\r\n\0\xff"},
                     8'639'999};
    auto event = [](RecordedEvent::Kind kind, int64_t call, int64_t t_us) {
        RecordedEvent e{kind};
        e.call = call;
        e.t_us = t_us;
        return e;
    };
    RecordedEvent key = event(RecordedEvent::Kind::Key, 3, 10), extended = event(RecordedEvent::Kind::Key, 3, 10);
    key.text = "\x1b";
    extended.text = std::string("\0\x48", 2);
    RecordedEvent move = event(RecordedEvent::Kind::Move, 9, 500), press = event(RecordedEvent::Kind::Press, 9, 500);
    move.x = -5;
    move.y = 479;
    press.buttons = 5;
    RecordedEvent release = press, clock = event(RecordedEvent::Kind::Clock, 1'000'000'000'000, 86'400'000'000);
    release.kind = RecordedEvent::Kind::Release;
    clock.hundredths = 0;
    const RecordedEvent ended = event(RecordedEvent::Kind::Ended, 1'000'000'000'001, 86'400'000'001);
    written.events = {key, extended, move, press, release, clock, ended};
    written.checkpoints = {{0, "1 x %", 0}, {3, "=2 2", 5}, {3, "=1 2 =1", 5}, {4, "9 =2", 7}};
    written.end = nlohmann::ordered_json{{"ended", "quit"}, {"credits", 7}};

    for (const FileStart& picks : {FileStart{FileStart::Kind::Absent},
                                   FileStart{FileStart::Kind::Refused, ErrorCode::PermissionDenied},
                                   FileStart{FileStart::Kind::Bytes}, written.setup.picks}) {
        written.setup.picks = picks;
        const std::string text = RecordingText(written);
        const Recording read = ParseRecording(text);
        EXPECT_EQ(read.setup, written.setup) << text;
        EXPECT_EQ(read.events, written.events) << text;
        EXPECT_EQ(read.checkpoints, written.checkpoints) << text;
        EXPECT_EQ(read.end, written.end);
        EXPECT_NE(text.find("\ng 3 =2 2\ng 3 =1 2 =1\n"), std::string::npos) << text;
    }
    // Values as the checkpoint before are written as runs, and expanded back from them.
    const std::vector<std::vector<std::string>> values = {
        {"1", "x", "%"}, {"1", "x", "2"}, {"1", "2", "2"}, {"9", "2", "2"}};
    MemorySink sink;
    RecordingWriter writer(sink, written.setup);
    for (std::size_t i = 0; i < values.size(); ++i) writer.Check(written.checkpoints[i].games, values[i]);
    const Recording read = ParseRecording(sink.Bytes());
    ASSERT_EQ(read.checkpoints.size(), values.size());
    std::vector<std::string> expanded;
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(read.checkpoints[i].values, written.checkpoints[i].values) << sink.Bytes();
        ExpandCheckpoint(expanded, read.checkpoints[i]);
        EXPECT_EQ(expanded, values[i]) << i;
    }
}

// Each value of a checkpoint is one word: numbers in decimal, lists of bytes in hex, any other
// list as its JSON text, strings with their blanks and their % and = escaped.
TEST(RecordingFormat, CheckpointValuesAreOneWordEach) {
    const nlohmann::ordered_json state = {{"bet", -2},
                                          {"center_text", "Press a Key = 100% \u2591"},
                                          {"draws", {45, 38, 0, 255}},
                                          {"mouse", {-1, 300}},
                                          {"none", ""},
                                          {"grid", nlohmann::ordered_json::array()},
                                          {"page", "a65769fd"}};
    EXPECT_EQ(CheckpointValues(state), (std::vector<std::string>{"-2", "Press%20a%20Key%20%3d%20100%25%20%e2%96%91",
                                                                 "2d2600ff", "[-1,300]", "%", "[]", "a65769fd"}));
    std::vector<std::string> recorded = CheckpointValues(state);
    EXPECT_EQ(CheckpointDifference(recorded, state), std::nullopt);
    nlohmann::ordered_json replayed = state;
    replayed["draws"][1] = 39;
    EXPECT_EQ(CheckpointDifference(recorded, replayed), "draws was [45,38,0,255], the replay has [45,39,0,255]");
    replayed = state;
    replayed["center_text"] = "Press";
    EXPECT_EQ(CheckpointDifference(recorded, replayed),
              "center_text was \"Press a Key = 100% \\xe2\\x96\\x91\", the replay has \"Press\"");
    replayed["more"] = 1;
    recorded[1] = "Press";
    EXPECT_EQ(CheckpointDifference(recorded, replayed), "the recording holds 7 values, the replay 8");
}

TEST(RecordingFormat, FirstDifferenceNamesTheFirstFieldInTheRecordedOrder) {
    const nlohmann::ordered_json recorded = {{"ended", "quit"}, {"credits", 120}, {"bet", 2}};
    EXPECT_EQ(FirstDifference(recorded, recorded), std::nullopt);
    EXPECT_EQ(FirstDifference(recorded, {{"ended", "quit"}, {"credits", 118}, {"bet", 3}}),
              "credits was 120, the replay has 118");
    EXPECT_EQ(FirstDifference(recorded, {{"ended", "quit"}, {"credits", 120}}), "bet was 2, the replay has none");
    EXPECT_EQ(FirstDifference(recorded, {{"ended", "quit"}, {"credits", 120}, {"bet", 2}, {"x", 1}}),
              "x was not recorded, the replay has 1");
}

TEST(RecordingFile, AnExistingFileIsKeptAndTheNextFreeNumberedNameTaken) {
    TempDir dir;
    WriteFile(dir / "run.krec", "mine");
    WriteFile(dir / "run-2.krec", "mine too");
    const ProgramRun run = Keno(dir, {"--headless", "--script", "/dev/null", "--record", "run.krec"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("run.krec exists; recording to run-3.krec"), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(dir / "run.krec"), "mine");
    EXPECT_EQ(ReadFile(dir / "run-2.krec"), "mine too");
    EXPECT_EQ(ReadFile(dir / "run-3.krec").substr(0, 17), "keno recording 3\n");
}

// The numbered name skips every other output of the run, the script's lines among them: the
// state, the screenshots and the recording all stay whole.
TEST(RecordingFile, TheNumberedNameIsNoOtherOutputsName) {
    TempDir dir;
    WriteFile(dir / "out.krec", "mine");
    WriteFile(dir / "script.txt", "key x\nscreenshot out-4.krec\nkey 1\n");
    const ProgramRun run = Keno(dir, {"--headless", "--script", "script.txt", "--record", "out.krec", "--state",
                                      "out-2.krec", "--screenshot", "out-3.krec"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("out.krec exists; recording to out-5.krec"), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(dir / "out.krec"), "mine");
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "out-2.krec"))["ended"], "script");
    for (const char* png : {"out-3.krec", "out-4.krec"}) EXPECT_EQ(ReadFile(dir / png).substr(1, 3), "PNG") << png;
    EXPECT_EQ(ReadFile(dir / "out-5.krec").substr(0, 17), "keno recording 3\n");
}

// Runs started at once with one --record name each take a name of their own, however they
// interleave: none is refused and no two share a file.
TEST(RecordingFile, RunsStartedAtOnceEachTakeANameOfTheirOwn) {
    constexpr int kRuns = 40;
    TempDir dir;
    std::vector<pid_t> runs;
    for (int i = 0; i < kRuns; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(dir.path().c_str()) != 0) _exit(126);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(KENO_BINARY, KENO_BINARY, "--headless", "--script", "/dev/null", "--record", "same.krec",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        runs.push_back(pid);
    }
    for (const pid_t pid : runs) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.insert(entry.path().filename().string());
        EXPECT_EQ(ReadFile(entry.path()).substr(0, 17), "keno recording 3\n") << entry.path();
        EXPECT_NE(ReadFile(entry.path()).find("\nend {"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kRuns));
    EXPECT_TRUE(names.contains("same.krec"));
}

// The size grows with inputs, clock reads and games only: an hour idle in a menu adds no line
// (only digits to the time step of the next one), a 40000-credit count-up adds nothing at all,
// and the whole game stays under 2 KB.
TEST(RecordingSize, GrowsWithInputsClockReadsAndGamesOnly) {
    TempDir noon, second, hour;
    for (const TempDir* dir : {&noon, &second, &hour}) WriteFile(*dir / "DUDE10.DAT", kTenOfTheNoonDraw);
    const std::vector<std::string> game = Lines(Record(noon, "key x\nkey 4\nkey s\n"));
    // The header, three keys, the game's checkpoint, the end of the script and the digest:
    // nothing for the tones of the draw and of paying 40000 credits one at a time.
    ASSERT_EQ(game.size(), 5u + 3 + 1 + 1 + 1);
    EXPECT_EQ(game[8].substr(0, 4), "g 1 ");
    EXPECT_NE(game[8].find(" 40196 "), std::string::npos) << game[8];
    EXPECT_EQ(game[9].substr(game[9].size() - 2), " x");
    EXPECT_NE(game.back().find("\"credits\":40196"), std::string::npos) << game.back();
    // Waited for, the draw reads a clock that moved: one clock line, however long the wait.
    const std::string waited = Record(second, "key x\nwait 1\nkey 4\nkey s\n");
    const std::string idled = Record(hour, "key x\nwait 3600\nkey 4\nkey s\n");
    EXPECT_EQ(Lines(waited).size(), game.size() + 1) << waited;
    EXPECT_EQ(Lines(idled).size(), Lines(waited).size()) << idled;
    EXPECT_LE(idled.size(), waited.size() + 8);
    EXPECT_LE(idled.size(), 2048u);
}

// A session of ten games played by mouse, a second or more apart, with its picks made and a
// change of bet: its checkpoints cost under 100 bytes a game after the first, and the whole
// session stays under 2.5 KB.
TEST(RecordingSize, TenGamesStayUnderTwoAndAHalfKilobytes) {
    TempDir dir;
    // The welcome, Bet 2, Erase, four cells, END; ten times Start, after the fifth Bet and Bet 3;
    // then Quit.
    std::string script = "click 320 240\nclick 120 440\nclick 60 440\n";
    for (const int n : {5, 23, 47, 71})
        script += "click " + std::to_string(test::CellPoint(n).x) + " " + std::to_string(test::CellPoint(n).y) + "\n";
    script += "click 540 440\n";
    for (int game = 1; game <= 10; ++game)
        script += "wait " + std::to_string(game) + "\nclick 120 440\n" + (game == 5 ? "click 200 440\nclick 200 440\n" : "");
    const std::string recording = Record(dir, script + "click 540 440\n");
    std::vector<std::size_t> sizes;
    for (const std::string& line : Lines(recording))
        if (line.substr(0, 2) == "g ") sizes.push_back(line.size() + 1);
    ASSERT_EQ(sizes.size(), 10u) << recording;
    for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_LT(sizes[i], 100u) << "game " << i + 1;
    EXPECT_LE(recording.size(), 2560u);
    std::printf("ten games by mouse: %zu bytes, checkpoints of %zu then", recording.size(), sizes[0]);
    for (std::size_t i = 1; i < sizes.size(); ++i) std::printf(" %zu", sizes[i]);
    std::printf(" bytes\n");
}

// The picks file comes from the recording: the replay reads what the recorded run read
// whatever its folder holds, and with --dir saves the same bytes there; a refused file is
// refused again.
TEST(RecordingPicks, TheReplayReadsTheRecordedFileAndSavesTheSameBytes) {
    TempDir played, replayed;
    WriteFile(played / "DUDE10.DAT", "12\r\n0\r\n");
    WriteFile(replayed / "DUDE10.DAT", "77\r\n0\r\n");
    Record(played, "key x\nkey 1\nkey e\nkey x\ntype 7\nkey Enter\ntype 77\nkey Enter\nkey Enter\n");
    const ProgramRun run = Keno(
        replayed, {"--headless", "--replay", (played / "session.krec").string(), "--dir", ".", "--state", "s.json"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("the replay matches the recording"), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(played / "DUDE10.DAT"), "7\r\n77\r\n0\r\n");
    EXPECT_EQ(ReadFile(replayed / "DUDE10.DAT"), ReadFile(played / "DUDE10.DAT"));

    TempDir refused, again;
    std::filesystem::create_directory(refused / "DUDE10.DAT");
    EXPECT_NE(Record(refused, "key x\n", 255).find("\npicks refused path\n"), std::string::npos);
    const ProgramRun error =
        Keno(again, {"--headless", "--replay", (refused / "session.krec").string(), "--state", "s.json"});
    EXPECT_EQ(error.status, 255) << error.output;
    EXPECT_NE(error.output.find("the replay matches the recording"), std::string::npos) << error.output;
    EXPECT_NE(ReadFile(again / "s.json").find("Path/File access error"), std::string::npos);
}

// Without --dir a replay plays in a temporary folder of its own that holds the recording's
// picks: the working directory's picks file is never read (its access time stays) nor written,
// and the folder is gone at the end.
TEST(RecordingPicks, AReplayWithoutDirLeavesThePlayersPicksFileAlone) {
    TempDir played, player, temporary;
    WriteFile(played / "DUDE10.DAT", "12\r\n0\r\n");
    Record(played, "key x\nkey 1\nkey e\nkey x\ntype 7\nkey Enter\nkey Enter\nkey s\nkey q\n");
    WriteFile(player / "DUDE10.DAT", "77\r\n0\r\n");
    const timespec past[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (player / "DUDE10.DAT").c_str(), past, 0), 0);
    struct stat before {};
    ASSERT_EQ(stat((player / "DUDE10.DAT").c_str(), &before), 0);
    const ProgramRun run = test::RunProgram(
        player.path(),
        {KENO_BINARY, "--headless", "--replay", (played / "session.krec").string(), "--state", "s.json"},
        [&] { setenv("TMPDIR", temporary.path().c_str(), 1); });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("the replay matches the recording"), std::string::npos) << run.output;
    struct stat after {};
    ASSERT_EQ(stat((player / "DUDE10.DAT").c_str(), &after), 0);
    EXPECT_EQ(ReadFile(player / "DUDE10.DAT"), "77\r\n0\r\n");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    // The replay saved the picks 7 as the recorded run did, in its own folder.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(player / "s.json"))["picks"][0], 7);
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

// Three games, the second at a bet of 3, then Quit right after the third.
constexpr const char* kThreeGames = "key x\nkey 2\nwait 1\nkey s\nkey b\nkey 3\nwait 1\nkey s\nwait 1\nkey s\nkey q\n";

// The same session recorded in format 1: no checkpoints.
std::string VersionOne(const std::string& recording) {
    std::string old = "keno recording 1\n";
    const std::vector<std::string> lines = Lines(recording);
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].substr(0, 2) != "g ") old += lines[i] + "\n";
    return old;
}

// The recording up to `more` bytes after the line that starts with `start`.
std::string CutAfterLine(const std::string& recording, const std::string& start, std::size_t more) {
    return recording.substr(0, recording.find('\n', recording.find("\n" + start) + 1) + 1 + more);
}

struct VerdictCase {
    const char* name;
    std::function<std::string(const std::string&)> make;  // from the three games' recording
    int status;
    std::string message;
};
void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

const VerdictCase kVerdicts[] = {
    {"Whole", [](const std::string& r) { return r; }, 0, "keno: the replay matches the recording\n"},
    // Game 2 at a bet of 4: its checkpoint names the first field that differs.
    {"OneKeyAlteredInGameTwo", [](const std::string& r) { return std::regex_replace(r, std::regex(" k 33\n"), " k 34\n"); },
     4, "keno: the replay differs from the recording: game 2: bet was 3, the replay has 4\n"},
    {"CheckpointAltered",
     [](const std::string& r) { return std::regex_replace(r, std::regex("\ng 3 =2 [0-9]+ "), "\ng 3 =2 99 "); }, 4,
     "keno: the replay differs from the recording: game 3: cell_number was 99, the replay has "},
    {"EndAltered",
     [](const std::string& r) { return std::regex_replace(r, std::regex("\"credits\":[0-9]+"), "\"credits\":5"); }, 4,
     "keno: the replay differs from the recording: at the end: credits was 5, the replay has "},
    // Killed in the middle of the third game, or in the middle of its checkpoint's line.
    {"CutInTheThirdGame", [](const std::string& r) { return CutAfterLine(r, "g 2 ", 3); }, 0,
     "keno: the replay matches the recording up to game 2 (the recording ends there)\n"},
    {"CutInTheThirdCheckpoint", [](const std::string& r) { return r.substr(0, r.find("\ng 3 ") + 9); }, 0,
     "keno: the replay matches the recording up to game 2; the recording ends during game 3, after 1 of its inputs\n"},
    {"CutBeforeTheEnd", [](const std::string& r) { return r.substr(0, r.rfind("end {") + 40); }, 0,
     "keno: the replay matches the recording up to game 3 (the recording ends there)\n"},
    {"CutInTheFirstGame", [](const std::string& r) { return r.substr(0, r.find("\ng 1 ")); }, 0,
     "keno: the recording ends during game 1, after 3 of its inputs, before its first checkpoint: nothing could be "
     "checked\n"},
    {"VersionOne", VersionOne, 0, "keno: the replay matches the recording\n"},
    {"VersionOneCut", [](const std::string& r) { return VersionOne(r.substr(0, r.rfind("end {"))); }, 0,
     "keno: the recording ends before its first checkpoint: nothing could be checked\n"},
    // Terminal codes in a recorded value or an end line's name are echoed escaped.
    {"TerminalCodesInACheckpoint",
     [](const std::string& r) {
         return std::regex_replace(r, std::regex("\ng 3 =2 [0-9]+ "), "\ng 3 =2 %1b]0;PWNED%07%1b[2J ");
     },
     4, "keno: the replay differs from the recording: game 3: cell_number was \\x1b]0;PWNED\\x07\\x1b[2J, the replay has "},
    {"TerminalCodesInAnEndName",
     [](const std::string& r) {
         return std::regex_replace(r, std::regex("\"credits\":"), "\"\\u001b]0;PWNED\\u0007credits\":");
     },
     4, "keno: the replay differs from the recording: at the end: \\x1b]0;PWNED\\x07credits was "},
    // An event ever so many calls ahead: the replay waits for it a while, then stops with it left.
    {"GoneAstray",
     [](const std::string& r) {
         return std::regex_replace(r, std::regex("\n[0-9]+ [0-9]+ k 71\n"), "\n999999999999 0 k 71\n");
     },
     4,
     "the replay ended with 1 event of the recording left"},
};

class RecordingVerdict : public testing::TestWithParam<VerdictCase> {
protected:
    static void SetUpTestSuite() {
        played_ = new TempDir;
        recording_ = new std::string(Record(*played_, kThreeGames));
    }
    static void TearDownTestSuite() {
        delete recording_;
        delete played_;
    }
    static TempDir* played_;
    static std::string* recording_;
};
TempDir* RecordingVerdict::played_ = nullptr;
std::string* RecordingVerdict::recording_ = nullptr;

TEST_P(RecordingVerdict, SaysHowFarTheReplayAgrees) {
    const VerdictCase& c = GetParam();
    TempDir dir;
    WriteFile(dir / "session.krec", c.make(*recording_));
    const ProgramRun run = Keno(dir, {"--headless", "--replay", "session.krec", "--state", "s.json"});
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "s.json"));
}

INSTANTIATE_TEST_SUITE_P(Table, RecordingVerdict, testing::ValuesIn(kVerdicts),
                         [](const testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

// Cut in the third game, a recording replays no further than it holds: without the clock
// read the draw does not start, with it the draw stops after its first seed (the recorded run
// may have read another value next), and cut in the middle of the reveal the replay shows the
// numbers revealed by the time of the last line. No tone of the trace starts after that time.
struct GameCutCase {
    const char* name;
    std::size_t lines_after_game_two;  // the lines kept after game 2's checkpoint
    const char* more;                  // a line after them
    int64_t credits, slot_index;
    int game_three_draws;  // the numbers of game 3's draw drawn by the stop
    const char* message;
};
void PrintTo(const GameCutCase& c, std::ostream* out) { *out << c.name; }

const GameCutCase kGameCuts[] = {
    {"AfterTheStartKey", 1, "", 195, 20, 0, "up to game 2; the recording ends during game 3, after 1 of its inputs\n"},
    {"AfterTheClockRead", 2, "", 195, 20, 1, "up to game 2; the recording ends during game 3, after 1 of its inputs\n"},
    // A pointer move recorded 1.5 s after the draw, as the window records one.
    {"MidReveal", 2, "60 1500000 m 300 300\n", 192, 4, 20,
     "up to game 2; the recording ends during game 3, after 2 of its inputs\n"},
};

class RecordingCutInAGame : public testing::TestWithParam<GameCutCase> {};

TEST_P(RecordingCutInAGame, StopsWhereTheRecordingEnds) {
    const GameCutCase& c = GetParam();
    TempDir dir;
    const std::string whole = Record(dir, kThreeGames);
    // The draws of games 2 and 3, as their checkpoints hold them (the eighth value).
    const Recording recorded = ParseRecording(whole);
    std::vector<std::string> values;
    std::string game_two, game_three;
    for (std::size_t i = 0; i < 3; ++i) {
        ExpandCheckpoint(values, recorded.checkpoints[i]);
        (i == 1 ? game_two : game_three) = *BytesFromHex(values[7]);
    }
    std::string cut = whole.substr(0, whole.find("\ng 2 ") + 1);
    for (std::size_t line = 0; line <= c.lines_after_game_two; ++line)
        cut = whole.substr(0, whole.find('\n', cut.size()) + 1);
    cut += c.more;
    WriteFile(dir / "cut.krec", cut);
    const ProgramRun run =
        Keno(dir, {"--headless", "--replay", "cut.krec", "--state", "s.json", "--trace", "t.jsonl"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("keno: the replay matches the recording " + std::string(c.message)), std::string::npos)
        << run.output;
    const auto state = nlohmann::json::parse(ReadFile(dir / "s.json"));
    EXPECT_EQ(state["ended"], "script");
    EXPECT_EQ(state["credits"], c.credits);
    EXPECT_EQ(state["slot_index"], c.slot_index);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(state["draws"][i], static_cast<unsigned char>((i < c.game_three_draws ? game_three : game_two)[i])) << i;
    const int64_t last_line_us = ParseRecording(cut).events.back().t_us;
    for (const std::string& line : Lines(ReadFile(dir / "t.jsonl")))
        EXPECT_LE(nlohmann::json::parse(line)["t_us"].get<int64_t>(), last_line_us) << line;
}

INSTANTIATE_TEST_SUITE_P(Table, RecordingCutInAGame, testing::ValuesIn(kGameCuts),
                         [](const testing::TestParamInfo<GameCutCase>& info) { return std::string(info.param.name); });

// A session whose save failed, as a player reports it: the picks file has a second hard
// link, or the disk is full. The recording holds the failure the game saw, where it saw it,
// and the replay, in a folder where the save would succeed, gives the same failure at the
// same point: the same report, the same end, and a replay that matches.
struct FailedSaveCase {
    const char* name;
    std::function<void(const TempDir&)> prepare;
    std::function<void()> before_exec;
    const char* error;
    std::string line;  // the recording's line of the failure, from its kind on
};
void PrintTo(const FailedSaveCase& c, std::ostream* out) { *out << c.name; }

const FailedSaveCase kFailedSaves[] = {
    {"SecondHardLink",
     [](const TempDir& dir) {
         WriteFile(dir / "DUDE10.DAT", "7\r\n0\r\n");
         std::filesystem::create_hard_link(dir / "DUDE10.DAT", dir / "SHARED.DAT");
     },
     {}, "Path/File access error", "f open path " + HexBytes("OpenOutput: DUDE10.DAT has other hard links")},
    {"FullDisk", [](const TempDir& dir) { WriteFile(dir / "DUDE10.DAT", "7\r\n0\r\n"); },
     [] {
         setenv("LD_PRELOAD", KENO_FULL_DISK, 1);
         setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
         setenv("KENO_TEST_FULL_DISK", "1", 1);
     },
     "Disk full", "f close disk " + HexBytes("CloseFile")},
};

class RecordingOfAFailedSave : public testing::TestWithParam<FailedSaveCase> {};

TEST_P(RecordingOfAFailedSave, ReplaysTheFailureAndMatches) {
    const FailedSaveCase& c = GetParam();
    TempDir played, dir;
    c.prepare(played);
    // Picks 9 and 33 by keyboard, which saves them; the report takes the Enter after them.
    WriteFile(played / "script.txt", "key x\nkey 1\nkey E\nkey k\ntype 9\nkey Enter\ntype 33\nkey Enter\nkey Enter\nkey x\n");
    const ProgramRun recorded = test::RunProgram(
        played.path(),
        {KENO_BINARY, "--headless", "--script", "script.txt", "--record", "s.krec", "--state", "s.json"},
        c.before_exec);
    ASSERT_EQ(recorded.status, 255) << recorded.output;
    const auto state = nlohmann::json::parse(ReadFile(played / "s.json"));
    EXPECT_EQ(state["error"].get<std::string>().find(c.error), 0u) << state["error"];
    const std::string recording = ReadFile(played / "s.krec");
    EXPECT_NE(recording.find(" " + c.line + "\n"), std::string::npos) << recording;

    WriteFile(dir / "s.krec", recording);
    const ProgramRun replay = Keno(dir, {"--headless", "--replay", "s.krec", "--state", "s.json"});
    EXPECT_EQ(replay.status, 255) << replay.output;
    EXPECT_NE(replay.output.find("keno: the replay matches the recording\n"), std::string::npos) << replay.output;
    const auto replayed = nlohmann::json::parse(ReadFile(dir / "s.json"));
    for (const char* field : {"error", "text", "ink", "picks", "credits"}) EXPECT_EQ(replayed[field], state[field]) << field;

    // Replayed with --dir into a folder where the save succeeds, the picks file stays as the
    // recorded run left it: the save failed there too.
    const TempDir saves;
    WriteFile(saves / "DUDE10.DAT", "5\r\n0\r\n");
    EXPECT_EQ(Keno(dir, {"--headless", "--replay", "s.krec", "--dir", saves.path().string()}).status, 255);
    EXPECT_EQ(ReadFile(saves / "DUDE10.DAT"), "5\r\n0\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, RecordingOfAFailedSave, testing::ValuesIn(kFailedSaves),
                         [](const testing::TestParamInfo<FailedSaveCase>& info) { return std::string(info.param.name); });

// A replay that cannot write its state still says its verdict, then why the state is
// missing; the output's failure is the exit status.
TEST_F(RecordingVerdict, IsSaidWhenTheStateCannotBeWritten) {
    for (const VerdictCase& c : {kVerdicts[0], kVerdicts[1]}) {
        TempDir dir;
        WriteFile(dir / "session.krec", c.make(*recording_));
        const ProgramRun run = Keno(dir, {"--headless", "--replay", "session.krec", "--state", "/dev/full"});
        EXPECT_EQ(run.status, 3) << c.name << run.output;
        EXPECT_EQ(run.output.find(c.message), 0u) << c.name << run.output;
        EXPECT_NE(run.output.find("\nkeno: cannot write state /dev/full: No space left on device\n"), std::string::npos)
            << c.name << run.output;
    }
}

// The replay's temporary folder fails for the machine's sake: full where the replay saves,
// full before the recording's picks are in it, missing, or a file. Each is said with its
// cause and the system's temporary folder, never blamed on the recording, exit status 1.
struct TemporaryFolderCase {
    const char* name;
    std::function<void(const std::filesystem::path& tmpdir)> before_exec;  // in the replay
    const char* message;
};
void PrintTo(const TemporaryFolderCase& c, std::ostream* out) { *out << c.name; }

const TemporaryFolderCase kTemporaryFolders[] = {
    {"FullAtTheSave",
     [](const std::filesystem::path& tmpdir) {
         setenv("TMPDIR", tmpdir.c_str(), 1);
         setenv("LD_PRELOAD", KENO_FULL_DISK, 1);
         setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
         setenv("KENO_TEST_FULL_DISK", "1", 1);
     },
     "keno: the replay cannot save in its temporary folder in TMPDIR: No space left on device; the recorded run's "
     "save did not fail, so the replay stops short of the recording\n"},
    {"FullBeforeThePicks",
     [](const std::filesystem::path& tmpdir) {
         setenv("TMPDIR", tmpdir.c_str(), 1);
         signal(SIGXFSZ, SIG_IGN);
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = 4;
         if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
     },
     "keno: cannot write DUDE10.DAT into a temporary folder in TMPDIR: File too large\n"},
    {"Missing", [](const std::filesystem::path& tmpdir) { setenv("TMPDIR", (tmpdir / "gone").c_str(), 1); },
     "keno: cannot make a temporary folder in TMPDIR/gone: No such file or directory\n"},
    {"AFile",
     [](const std::filesystem::path& tmpdir) {
         setenv("TMPDIR", (tmpdir / "file").c_str(), 1);
         WriteFile(tmpdir / "file", "");
     },
     "keno: cannot make a temporary folder in TMPDIR/file: Not a directory\n"},
};

class ReplayTemporaryFolder : public testing::TestWithParam<TemporaryFolderCase> {};

TEST_P(ReplayTemporaryFolder, FailsWithItsCauseAndExitOne) {
    const TemporaryFolderCase& c = GetParam();
    TempDir played, dir, tmpdir;
    WriteFile(played / "DUDE10.DAT", "7\r\n0\r\n");
    Record(played, "key x\nkey 1\nkey E\nkey k\ntype 9\nkey Enter\ntype 33\nkey Enter\nkey Enter\nkey Q\n");
    const ProgramRun run =
        test::RunProgram(dir.path(), {KENO_BINARY, "--headless", "--replay", (played / "session.krec").string()},
                         [&] { c.before_exec(tmpdir.path()); });
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output, std::regex_replace(c.message, std::regex("TMPDIR"), tmpdir.path().string()));
    EXPECT_EQ(std::count_if(std::filesystem::directory_iterator(tmpdir.path()), {},
                            [](const auto& entry) { return entry.path().filename().string().starts_with("keno-"); }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplayTemporaryFolder, testing::ValuesIn(kTemporaryFolders),
                         [](const testing::TestParamInfo<TemporaryFolderCase>& info) {
                             return std::string(info.param.name);
                         });

// A headless backend that counts the ends of games it hears of.
class GameEndCounter : public HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    void RoundEnded() override { ++games; }
    int games = 0;
};

// A backend under the recorder or the replayer hears of the end of every game, as it does
// alone (the browser's always runs under a recorder).
TEST(RecordingBackends, TheWrappedBackendHearsOfEveryGamesEnd) {
    const TempDir dir;
    const PlatformSetup setup{true, {}, dir.path()};
    const FileStart picks{FileStart::Kind::Absent};
    const auto play = [&](Backend& backend) {
        game = GameState{};
        PlatformRun<Backend&> session(setup, backend);
        session.platform.files.PresetInput(kPicksFile, picks);
        return RunGameToEnd();
    };
    GameEndCounter alone(ParseScript(kThreeGames), kNoonHundredths, std::nullopt, AddGameFields);
    EXPECT_EQ(play(alone).ended, RunEnd::Quit);
    ASSERT_EQ(alone.games, 3);

    GameEndCounter recorded(ParseScript(kThreeGames), kNoonHundredths, std::nullopt, AddGameFields);
    MemorySink sink;
    Recorder recorder(recorded, sink, {setup.mouse, setup.vga, picks, 0}, AddGameFields);
    EXPECT_EQ(play(recorder).ended, RunEnd::Quit);
    EXPECT_EQ(recorded.games, alone.games);

    const Recording recording = ParseRecording(sink.Bytes());
    ASSERT_EQ(recording.checkpoints.size(), 3u);
    GameEndCounter replayed({}, recording.setup.start_hundredths, std::nullopt, AddGameFields);
    Replayer replayer(replayed, recording, {false, {}, AddGameFields});
    EXPECT_EQ(play(replayer).ended, RunEnd::Quit);
    EXPECT_EQ(replayer.Checked(), 3u);
    EXPECT_EQ(replayed.games, alone.games);
}

// A headless backend whose player clicks Start while the game reveals its tenth number: the
// click comes in a wait for a tone, as one in the window or the browser does.
class StartClickedInTheDraw : public GameEndCounter {
public:
    using GameEndCounter::GameEndCounter;
    void WaitUntil(int64_t t_us) override {
        GameEndCounter::WaitUntil(t_us);
        if (clicked_ || game.draws[kDrawCount] == 0 || game.slot_index != 10) return;
        clicked_ = true;
        Input().MovePointer(140, 440);  // Start
        Input().PressButtons(1);
        Input().ReleaseButtons(1);
    }

private:
    bool clicked_ = false;
};

// The recording of a session that bets 2, clicks Start during the first game's draw and
// quits at the menu; `busy_clicks_kept` as a keno of format 2 ran.
struct ClickedInTheDraw {
    std::string bytes;
    int games;
    int credits;
};
ClickedInTheDraw RecordClickInTheDraw(const TempDir& dir, bool busy_clicks_kept) {
    game = GameState{};
    StartClickedInTheDraw clicked(ParseScript("key x\nkey 2\nkey s\nkey q\n"), kNoonHundredths, std::nullopt,
                                  AddGameFields);
    MemorySink sink;
    PlatformSetup setup{true, {}, dir.path()};
    setup.busy_clicks_kept = busy_clicks_kept;
    EXPECT_EQ(RunRecorded(clicked, sink, setup).ended, RunEnd::Quit);
    return {sink.Bytes(), clicked.games, game.credits};
}

// A click on Start during the draw is not carried out after it: the session plays one game
// and quits, and its recording, which holds the click, replays to the same.
TEST(RecordingBusyInput, AClickDuringTheDrawStartsNoSecondGameAndReplaysToTheSame) {
    const TempDir dir;
    const ClickedInTheDraw run = RecordClickInTheDraw(dir, false);
    EXPECT_EQ(run.games, 1);
    EXPECT_EQ(run.credits, 198);  // no picks: the bet of 2, nothing won

    const Recording recording = ParseRecording(run.bytes);
    EXPECT_EQ(std::count_if(recording.events.begin(), recording.events.end(),
                            [](const RecordedEvent& e) { return e.kind == RecordedEvent::Kind::Press; }),
              1);
    EXPECT_EQ(recording.checkpoints.size(), 1u);
    WriteFile(dir / "session.krec", run.bytes);
    const ProgramRun replay = Keno(dir, {"--headless", "--replay", "session.krec", "--state", "replay.json"});
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("keno: the replay matches the recording\n"), std::string::npos) << replay.output;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "replay.json"))["credits"], 198);
}

// A recording of format 2 was made when a click during the draw was carried out after it:
// its replay carries it out again, so that it replays as it ran. The same session under the
// rule of format 3 differs from it at the second game.
TEST(RecordingBusyInput, AFormatTwoRecordingReplaysItsClickDuringTheDrawAsItRan) {
    const TempDir dir;
    const ClickedInTheDraw run = RecordClickInTheDraw(dir, true);
    EXPECT_EQ(run.games, 2);
    EXPECT_EQ(run.credits, 196);
    const std::string header = std::string(kRecordingMagic) + " " + std::to_string(kRecordingVersion) + "\n";
    ASSERT_EQ(run.bytes.substr(0, header.size()), header);
    const struct {
        const char* format;
        int status;
        const char* verdict;
    } cases[] = {{"2", 0, "keno: the replay matches the recording\n"}, {"3", 4, "game 2"}};
    for (const auto& c : cases) {
        WriteFile(dir / "session.krec",
                  std::string(kRecordingMagic) + " " + c.format + "\n" + run.bytes.substr(header.size()));
        const ProgramRun replay = Keno(dir, {"--headless", "--replay", "session.krec"});
        EXPECT_EQ(replay.status, c.status) << c.format << ": " << replay.output;
        EXPECT_NE(replay.output.find(c.verdict), std::string::npos) << c.format << ": " << replay.output;
    }
}

// Cut at any byte after its header, a recording reads to its last whole line: its events and
// checkpoints are the first ones of the whole, and it ends only when the end line is whole.
TEST(RecordingCut, AtAnyByteReadsToTheLastWholeLine) {
    TempDir dir;
    const std::string text = Record(dir, kThreeGames);
    const Recording whole = ParseRecording(text);
    ASSERT_EQ(whole.checkpoints.size(), 3u);
    const std::size_t header = [&] {
        std::size_t at = 0;
        for (int line = 0; line < 5; ++line) at = text.find('\n', at) + 1;
        return at;
    }();
    for (std::size_t cut = 0; cut < header; ++cut) EXPECT_THROW(ParseRecording(text.substr(0, cut)), RecordingError);
    for (std::size_t cut = header; cut <= text.size(); ++cut) {
        const std::string part = text.substr(0, cut);
        const std::string lines = part.substr(0, part.rfind('\n') + 1);
        const Recording read = ParseRecording(part);
        const auto count = [&](const std::string& kind) {
            std::size_t n = 0;
            for (const std::string& line : Lines(lines)) n += line.substr(0, kind.size()) == kind;
            return n;
        };
        ASSERT_EQ(read.checkpoints.size(), count("g ")) << cut;
        ASSERT_TRUE(std::equal(read.checkpoints.begin(), read.checkpoints.end(), whole.checkpoints.begin())) << cut;
        ASSERT_EQ(read.events.size(), Lines(lines).size() - 5 - read.checkpoints.size() - count("end ")) << cut;
        ASSERT_TRUE(std::equal(read.events.begin(), read.events.end(), whole.events.begin())) << cut;
        ASSERT_EQ(read.end.has_value(), cut == text.size()) << cut;
    }
}

// A full disk cuts the recording in the middle of a line and stops the run with exit status
// 3, naming the cause; the recording replays to its last checkpoint. A recording of which not
// even the header could be written is removed.
TEST(RecordingCut, AFullDiskStopsTheRunAndTheRecordingReplaysToItsLastCheckpoint) {
    TempDir played, dir;
    const std::string whole = Record(played, kThreeGames);
    const std::size_t limit = CutAfterLine(whole, "g 2 ", 3).size();
    WriteFile(dir / "script.txt", kThreeGames);
    auto limited = [](std::size_t bytes) {
        return [bytes] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = bytes;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        };
    };
    const ProgramRun full = test::RunProgram(
        dir.path(), {KENO_BINARY, "--headless", "--script", "script.txt", "--record", "session.krec"}, limited(limit));
    EXPECT_EQ(full.status, 3) << full.output;
    EXPECT_NE(full.output.find("keno: cannot write recording session.krec: File too large"), std::string::npos)
        << full.output;
    EXPECT_EQ(ReadFile(dir / "session.krec"), whole.substr(0, limit));
    const ProgramRun replay = Keno(dir, {"--headless", "--replay", "session.krec"});
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("matches the recording up to game 2 (the recording ends there)"), std::string::npos)
        << replay.output;

    std::filesystem::remove(dir / "session.krec");
    const ProgramRun none = test::RunProgram(
        dir.path(), {KENO_BINARY, "--headless", "--script", "script.txt", "--record", "session.krec"}, limited(20));
    EXPECT_EQ(none.status, 3) << none.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "session.krec"));
}

struct Hostile {
    const char* name;
    std::string bytes;
    const char* message;
};

void PrintTo(const Hostile& h, std::ostream* out) { *out << h.name; }

const std::string kHeader = "keno recording 2\nmouse 1 1 2\nvga 1\nclock 4320000\npicks absent\n";
const std::string kLast = "1 0 x\n";  // a last line, so that the damaged one before it is no cut

// Refused: a damaged header, or a damaged line before the last one (kLast follows each).
const Hostile kHostile[] = {
    {"Empty", "", "empty file: not a keno recording"},
    {"NotARecording", "\x89PNG\r\n\x1a\n", "not a keno recording"},
    {"OtherVersion", "keno recording 4\nwhatever comes in it\n",
     "a keno recording of format '4'; this keno reads formats 1 to 3"},
    {"CutInTheMagic", "keno recor", "truncated recording: the header has no mouse line"},
    {"CutInTheHeader", "keno recording 2\nmouse 1 1 2\n", "truncated recording: the header has no vga line"},
    {"CutInAHeaderLine", "keno recording 2\nmouse 1 1 2\nvga 1\nclock 43", "truncated recording: the header has no clock line"},
    {"HeaderOutOfOrder", "keno recording 2\nvga 1\n", "recording line 2: expected the mouse line, not 'vga'"},
    {"UnknownEvent", kHeader + "1 0 z 3\n" + kLast, "recording line 6: unknown event 'z'"},
    {"NegativeStep", kHeader + "-1 0 k 41\n" + kLast, "recording line 6: the calls must be a whole number from 0"},
    {"KeyNotHex", kHeader + "1 0 k zz\n" + kLast, "recording line 6: a key is one character or 00 and a scan code"},
    {"ClockPastMidnight", kHeader + "1 0 c 8640000\n" + kLast, "recording line 6: the clock must be a whole number"},
    {"FileFailureOfAnOtherOperation", kHeader + "0 0 f read disk 41\n" + kLast,
     "recording line 6: unknown file operation 'read'"},
    {"FileFailureOfAnUnknownError", kHeader + "0 0 f close full 41\n" + kLast,
     "recording line 6: unknown file error 'full'"},
    {"FileFailureWithoutWhere", kHeader + "0 0 f close disk 4\n" + kLast,
     "recording line 6: where a file operation failed is 1 to 255 bytes in hex"},
    {"FileFailureWithoutItsValues", kHeader + "0 0 f close\n" + kLast, "recording line 6: event f takes 3 values"},
    {"PicksRefusedAsMissing", "keno recording 2\nmouse 1 1 2\nvga 1\nclock 4320000\npicks refused missing\n" + kLast,
     "recording line 5: unknown refusal 'missing'"},
    {"PicksOfTheWrongLength", "keno recording 2\nmouse 1 1 2\nvga 1\nclock 0\npicks bytes 3 3132\n",
     "recording line 5: the picks file's bytes do not match its length"},
    {"CheckpointInVersionOne", "keno recording 1\nmouse 1 1 2\nvga 1\nclock 0\npicks absent\ng 1 5\n" + kLast,
     "recording line 6: the calls must be a whole number"},
    {"CheckpointRunWithoutOneBefore", kHeader + "g 1 =3\n" + kLast,
     "recording line 6: a run of values must be a whole number from 1 to 0, not '3'"},
    {"CheckpointRunPastTheValues", kHeader + "g 1 5 6\ng 2 4 =2\n" + kLast,
     "recording line 7: a run goes past the values of the checkpoint before"},
    {"CheckpointGamesGoBack", kHeader + "g 2 5\ng 1 5\n" + kLast, "recording line 7: the games must be a whole number from 2"},
    {"CheckpointValueWithAControl", kHeader + "g 1 5\x01\n" + kLast, "recording line 6: a checkpoint's value is one word"},
    {"DigestNotJson", kHeader + "end {credits\n" + kLast, "recording line 6: the end line's digest is not a JSON object"},
    {"AfterTheEnd", kHeader + "end {}\n" + kLast, "recording line 7: nothing may follow the end line"},
    // A digest is refused when it nests deeper than its own two levels (as its third is read)
    // or is longer than 64 KiB (before it is read), even as the last line: a cut never makes
    // one so.
    {"DigestNestedDeep", kHeader + "end {\"a\":" + std::string(30'000, '[') + std::string(30'000, ']') + "}\n",
     "recording line 6: the end line's digest nests deeper than 2"},
    {"DigestNestedThree", kHeader + "end {\"a\":[[1]]}\n", "recording line 6: the end line's digest nests deeper than 2"},
    {"DigestTooLong", kHeader + "end {\"a\":\"" + std::string(70'000, 'x') + "\"}\n",
     "recording line 6: the end line's digest is longer than 65536 bytes"},
};

class HostileRecording : public testing::TestWithParam<Hostile> {};

TEST_P(HostileRecording, IsRefusedWithExitTwoAndNothingWritten) {
    const Hostile& h = GetParam();
    TempDir dir;
    WriteFile(dir / "bad.krec", h.bytes);
    const ProgramRun run = Keno(dir, {"--headless", "--replay", "bad.krec", "--dir", "picks", "--state", "s.json",
                                      "--screenshot", "p.png", "--trace", "t.jsonl"});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("keno: bad.krec: " + std::string(h.message)), std::string::npos) << run.output;
    for (const char* file : {"picks", "s.json", "p.png", "t.jsonl"})
        EXPECT_FALSE(std::filesystem::exists(dir / file)) << file;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileRecording, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// The same damaged lines as the last line of a recording are where it was cut: it replays,
// nothing to check.
class CutRecording : public testing::TestWithParam<std::string> {};

TEST_P(CutRecording, ReplaysAndChecksNothing) {
    TempDir dir;
    WriteFile(dir / "cut.krec", kHeader + "3 0 m 300 300\n" + GetParam());
    const ProgramRun run = Keno(dir, {"--headless", "--replay", "cut.krec", "--state", "s.json"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("keno: the recording ends before its first checkpoint: nothing could be checked"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "s.json"))["mouse_cx"], 300);
}

INSTANTIATE_TEST_SUITE_P(LastLines, CutRecording,
                         testing::Values(std::string("3 0 m 30"), std::string("1 0 z 3\n"), std::string("-1 0 k 41\n"),
                                         std::string("1 0 k zz\n"), std::string("1 0 c 8640000\n"),
                                         std::string("g 1 =3\n"), std::string("g 1 5\x01\n"),
                                         std::string("end {credits\n"), std::string("end {\"ended\":"),
                                         std::string(4, '\0'), std::string("1 0 k 41\n\0\0\0\0\n", 14)));

// One checkpoint, then runs that repeat it to the file's size limit: the runs are expanded one
// checkpoint at a time, so the replay keeps within twelve times the file's size of address
// space (the sanitizers reserve far more than any such limit leaves, so they do not run this).
// It used to take some 8 GB.
TEST(HostileRecording, RunsOfCheckpointValuesStayWithinASmallMultipleOfTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory beyond any address space limit";
#else
    TempDir dir;
    const std::string recorded = Record(dir, kThreeGames);
    const std::string start = recorded.substr(0, recorded.find('\n', recorded.find("\ng 1 ") + 1) + 1);
    const std::string run = "g 1 =24\n";
    {
        std::ofstream runs(dir / "runs.krec", std::ios::binary);
        runs << start;
        for (std::size_t size = start.size(); size + run.size() <= kMaxRecordingBytes; size += run.size()) runs << run;
    }
    const ProgramRun replay = test::RunProgram(
        dir.path(), {KENO_BINARY, "--headless", "--replay", "runs.krec"}, [] {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = 12 * kMaxRecordingBytes;
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        });
    EXPECT_EQ(replay.status, 4) << replay.output;
    EXPECT_EQ(replay.output, "keno: the replay differs from the recording: the replay ended before the checkpoint of "
                             "game 1\n");
#endif
}

// A file past the size limit is refused before it is read whole; so is one that cannot be read.
TEST(HostileRecording, HugeAndUnreadableFilesAreRefused) {
    TempDir dir;
    {
        std::ofstream huge(dir / "huge.krec", std::ios::binary);
        huge << kHeader;
    }
    std::filesystem::resize_file(dir / "huge.krec", kMaxRecordingBytes + 1);
    const ProgramRun huge = Keno(dir, {"--headless", "--replay", "huge.krec", "--state", "s.json"});
    EXPECT_EQ(huge.status, 2) << huge.output;
    EXPECT_NE(huge.output.find("recording huge.krec is longer than 67108864 bytes"), std::string::npos) << huge.output;
    // A digest of 64 MiB less the header, of '[' only, is refused at once by its length.
    {
        std::ofstream deep(dir / "deep.krec", std::ios::binary);
        deep << kHeader << "end " << std::string(kMaxRecordingBytes - kHeader.size() - 5, '[') << "\n";
    }
    const ProgramRun deep = Keno(dir, {"--headless", "--replay", "deep.krec", "--state", "s.json"});
    EXPECT_EQ(deep.status, 2) << deep.output;
    EXPECT_NE(deep.output.find("the end line's digest is longer than 65536 bytes"), std::string::npos) << deep.output;
    EXPECT_LT(deep.max_rss_kb, 512 * 1024);
    std::filesystem::create_directory(dir / "folder.krec");
    const ProgramRun folder = Keno(dir, {"--headless", "--replay", "folder.krec", "--state", "s.json"});
    EXPECT_EQ(folder.status, 2) << folder.output;
    EXPECT_NE(folder.output.find("cannot read recording folder.krec: Is a directory\n"), std::string::npos)
        << folder.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "s.json"));
}

}  // namespace
}  // namespace keno
