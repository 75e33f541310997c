// Recordings: the format read back as written, checkpoints as one short line a game, files
// never overwritten, what a recording's size grows with, the picks file taken from the
// recording and the player's own left alone, the replay's verdicts, recordings cut anywhere,
// and hostile recordings refused by the game binary with a clear message, exit status 2 and
// nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <regex>

#include "game/run.h"
#include "harness.h"
#include "scenario.h"
#include "platform/headless/script.h"
#include "platform/record/recorder.h"
#include "platform/record/replayer.h"
#include "platform/session.h"
#include "recorded_run.h"
#include "state/game_state.h"
#include "state/picks_file.h"
#include "state/state_dump.h"
#include "platform/record/checkpoint_values.h"
#include "platform/record/recording_reader.h"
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
    key.key = "\x1b";
    extended.key = std::string("\0\x48", 2);
    RecordedEvent move = event(RecordedEvent::Kind::Move, 9, 500), press = event(RecordedEvent::Kind::Press, 9, 500);
    move.x = -5;
    move.y = 479;
    press.buttons = 5;
    RecordedEvent release = press, clock = event(RecordedEvent::Kind::Clock, 1'000'000'000'000, 86'400'000'000);
    release.kind = RecordedEvent::Kind::Release;
    clock.hundredths = 0;
    const RecordedEvent ended = event(RecordedEvent::Kind::Ended, 1'000'000'000'001, 86'400'000'001);
    written.events = {key, extended, move, press, release, clock, ended};
    written.checkpoints = {{0, {"1", "x", "%"}, 0}, {3, {"1", "x", "2"}, 5}, {3, {"1", "2", "2"}, 5},
                           {4, {"9", "2", "2"}, 7}};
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
        // Values as the checkpoint before are written as runs.
        EXPECT_NE(text.find("\ng 0 1 x %\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\ng 3 =2 2\ng 3 =1 2 =1\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\ng 4 9 =2\nend "), std::string::npos) << text;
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
    Checkpoint recorded{2, CheckpointValues(state)};
    EXPECT_EQ(CheckpointDifference(recorded, state), std::nullopt);
    nlohmann::ordered_json replayed = state;
    replayed["draws"][1] = 39;
    EXPECT_EQ(CheckpointDifference(recorded, replayed), "draws was [45,38,0,255], the replay has [45,39,0,255]");
    replayed = state;
    replayed["center_text"] = "Press";
    EXPECT_EQ(CheckpointDifference(recorded, replayed),
              "center_text was \"Press a Key = 100% \u2591\", the replay has \"Press\"");
    replayed["more"] = 1;
    recorded.values[1] = "Press";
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
    EXPECT_EQ(ReadFile(dir / "run-3.krec").substr(0, 17), "keno recording 2\n");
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
     "keno: the replay matches the recording up to game 2 (the recording ends there)\n"},
    {"CutBeforeTheEnd", [](const std::string& r) { return r.substr(0, r.rfind("end {") + 40); }, 0,
     "keno: the replay matches the recording up to game 3 (the recording ends there)\n"},
    {"CutInTheFirstGame", [](const std::string& r) { return r.substr(0, r.find("\ng 1 ")); }, 0,
     "keno: the recording ends before its first checkpoint: nothing could be checked\n"},
    {"VersionOne", VersionOne, 0, "keno: the replay matches the recording\n"},
    {"VersionOneCut", [](const std::string& r) { return VersionOne(r.substr(0, r.rfind("end {"))); }, 0,
     "keno: the recording ends before its first checkpoint: nothing could be checked\n"},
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
    EXPECT_TRUE(std::filesystem::exists(dir / "s.json"));
}

INSTANTIATE_TEST_SUITE_P(Table, RecordingVerdict, testing::ValuesIn(kVerdicts),
                         [](const testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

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
        Session<Backend&> session(setup, backend);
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

// A click on Start during the draw is not carried out after it: the session plays one game
// and quits, and its recording, which holds the click, replays to the same.
TEST(RecordingBusyInput, AClickDuringTheDrawStartsNoSecondGameAndReplaysToTheSame) {
    const TempDir dir;
    game = GameState{};
    StartClickedInTheDraw clicked(ParseScript("key x\nkey 2\nkey s\nkey q\n"), kNoonHundredths, std::nullopt,
                                  AddGameFields);
    MemorySink sink;
    EXPECT_EQ(RunRecorded(clicked, sink, {true, {}, dir.path()}).ended, RunEnd::Quit);
    EXPECT_EQ(clicked.games, 1);
    EXPECT_EQ(game.credits, 198);  // no picks: the bet of 2, nothing won

    const Recording recording = ParseRecording(sink.Bytes());
    EXPECT_EQ(std::count_if(recording.events.begin(), recording.events.end(),
                            [](const RecordedEvent& e) { return e.kind == RecordedEvent::Kind::Press; }),
              1);
    EXPECT_EQ(recording.checkpoints.size(), 1u);
    WriteFile(dir / "session.krec", sink.Bytes());
    const ProgramRun replay = Keno(dir, {"--headless", "--replay", "session.krec", "--state", "replay.json"});
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("keno: the replay matches the recording\n"), std::string::npos) << replay.output;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "replay.json"))["credits"], 198);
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
    {"OtherVersion", "keno recording 3\nwhatever comes in it\n",
     "a keno recording of format '3'; this keno reads formats 1 and 2"},
    {"CutInTheMagic", "keno recor", "truncated recording: the header has no mouse line"},
    {"CutInTheHeader", "keno recording 2\nmouse 1 1 2\n", "truncated recording: the header has no vga line"},
    {"CutInAHeaderLine", "keno recording 2\nmouse 1 1 2\nvga 1\nclock 43", "truncated recording: the header has no clock line"},
    {"HeaderOutOfOrder", "keno recording 2\nvga 1\n", "recording line 2: expected the mouse line, not 'vga'"},
    {"UnknownEvent", kHeader + "1 0 z 3\n" + kLast, "recording line 6: unknown event 'z'"},
    {"NegativeStep", kHeader + "-1 0 k 41\n" + kLast, "recording line 6: the calls must be a whole number from 0"},
    {"KeyNotHex", kHeader + "1 0 k zz\n" + kLast, "recording line 6: a key is one character or 00 and a scan code"},
    {"ClockPastMidnight", kHeader + "1 0 c 8640000\n" + kLast, "recording line 6: the clock must be a whole number"},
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
    EXPECT_NE(folder.output.find("cannot read recording folder.krec"), std::string::npos) << folder.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "s.json"));
}

}  // namespace
}  // namespace keno
