// Recordings: the format read back as written, files never overwritten, what a recording's
// size grows with, the picks file taken from the recording, the replay's verdict, and hostile
// recordings refused by the game binary with a clear message, exit status 2 and nothing written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "harness.h"
#include "platform/record/recording.h"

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
    written.end = nlohmann::ordered_json{{"ended", "quit"}, {"credits", 7}};

    for (const FileStart& picks : {FileStart{FileStart::Kind::Absent},
                                   FileStart{FileStart::Kind::Refused, ErrorCode::PermissionDenied},
                                   FileStart{FileStart::Kind::Bytes}, written.setup.picks}) {
        written.setup.picks = picks;
        MemorySink sink;
        RecordingWriter writer(sink, written.setup);
        for (const RecordedEvent& e : written.events) writer.Event(e);
        writer.End(*written.end);
        const Recording read = ParseRecording(sink.Bytes());
        EXPECT_EQ(read.setup, written.setup) << sink.Bytes();
        EXPECT_EQ(read.events, written.events) << sink.Bytes();
        EXPECT_EQ(read.end, written.end);
    }
}

TEST(RecordingFormat, FirstDifferenceNamesTheFirstFieldInTheRecordedOrder) {
    const nlohmann::ordered_json recorded = {{"ended", "quit"}, {"credits", 120}, {"bet", 2}};
    EXPECT_EQ(FirstDifference(recorded, recorded), std::nullopt);
    EXPECT_EQ(FirstDifference(recorded, {{"ended", "quit"}, {"credits", 118}, {"bet", 3}}),
              "credits: recorded 120, replayed 118");
    EXPECT_EQ(FirstDifference(recorded, {{"ended", "quit"}, {"credits", 120}}), "bet: recorded 2, the replay has none");
    EXPECT_EQ(FirstDifference(recorded, {{"ended", "quit"}, {"credits", 120}, {"bet", 2}, {"x", 1}}),
              "x: the recording has none, replayed 1");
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
    EXPECT_EQ(ReadFile(dir / "run-3.krec").substr(0, 17), "keno recording 1\n");
}

// The size grows with inputs and clock reads only: an hour idle in a menu adds no line (only
// digits to the time step of the next one), a 40000-credit count-up adds nothing at all, and
// the whole game stays under 2 KB.
TEST(RecordingSize, GrowsWithInputsAndClockReadsOnly) {
    TempDir noon, second, hour;
    for (const TempDir* dir : {&noon, &second, &hour}) WriteFile(*dir / "DUDE10.DAT", kTenOfTheNoonDraw);
    const std::vector<std::string> game = Lines(Record(noon, "key x\nkey 4\nkey s\n"));
    // The header, three keys, the end of the script and the digest: nothing for the tones of
    // the draw and of paying 40000 credits one at a time.
    ASSERT_EQ(game.size(), 5u + 3 + 1 + 1);
    EXPECT_EQ(game[8].substr(game[8].size() - 2), " x");
    EXPECT_NE(game.back().find("\"credits\":40196"), std::string::npos) << game.back();
    // Waited for, the draw reads a clock that moved: one clock line, however long the wait.
    const std::string waited = Record(second, "key x\nwait 1\nkey 4\nkey s\n");
    const std::string idled = Record(hour, "key x\nwait 3600\nkey 4\nkey s\n");
    EXPECT_EQ(Lines(waited).size(), game.size() + 1) << waited;
    EXPECT_EQ(Lines(idled).size(), Lines(waited).size()) << idled;
    EXPECT_LE(idled.size(), waited.size() + 8);
    EXPECT_LE(idled.size(), 2048u);
}

// The picks file comes from the recording: the replay reads what the recorded run read
// whatever its folder holds, and saves the same bytes; a refused file is refused again.
TEST(RecordingPicks, TheReplayReadsTheRecordedFileAndSavesTheSameBytes) {
    TempDir played, replayed;
    WriteFile(played / "DUDE10.DAT", "12\r\n0\r\n");
    WriteFile(replayed / "DUDE10.DAT", "77\r\n0\r\n");
    Record(played, "key x\nkey 1\nkey e\nkey x\ntype 7\nkey Enter\ntype 77\nkey Enter\nkey Enter\n");
    const ProgramRun run =
        Keno(replayed, {"--headless", "--replay", (played / "session.krec").string(), "--state", "s.json"});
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

// A replay that ends otherwise exits 4 naming the first differing field; a recording of a run
// that did not end replays to its last event and gives no verdict.
TEST(RecordingVerdict, AMismatchIsNamedAndAnUnendedRunHasNoVerdict) {
    TempDir dir;
    // The last event is the key that quits: the replay acts on it before it runs out.
    Record(dir, "key x\nkey q\n");
    const ProgramRun quit = Keno(dir, {"--headless", "--replay", "session.krec"});
    EXPECT_EQ(quit.status, 0) << quit.output;
    EXPECT_NE(quit.output.find("the replay matches the recording"), std::string::npos) << quit.output;
    std::filesystem::remove(dir / "session.krec");

    const std::string recording = Record(dir, "key x\nkey 2\nkey s\n");
    WriteFile(dir / "changed.krec", std::regex_replace(recording, std::regex("\"credits\":[0-9]+"), "\"credits\":5"));
    const ProgramRun changed = Keno(dir, {"--headless", "--replay", "changed.krec"});
    EXPECT_EQ(changed.status, 4) << changed.output;
    EXPECT_NE(changed.output.find("differs from the recording: credits: recorded 5, replayed "), std::string::npos)
        << changed.output;

    // An event ever so many calls ahead: the replay waits for it a while, then stops with it left.
    WriteFile(dir / "astray.krec", recording.substr(0, recording.find("\n3 0 k 78\n")) + "\n999999999999 0 k 78\n");
    const ProgramRun astray = Keno(dir, {"--headless", "--replay", "astray.krec"});
    EXPECT_EQ(astray.status, 4) << astray.output;
    EXPECT_NE(astray.output.find("the replay ended with 1 event of the recording left"), std::string::npos)
        << astray.output;

    WriteFile(dir / "unended.krec", recording.substr(0, recording.rfind("end {")));
    const ProgramRun unended = Keno(dir, {"--headless", "--replay", "unended.krec", "--state", "s.json"});
    EXPECT_EQ(unended.status, 0) << unended.output;
    EXPECT_NE(unended.output.find("the recorded run did not end"), std::string::npos) << unended.output;
    EXPECT_EQ(unended.output.find("matches"), std::string::npos) << unended.output;
}

struct Hostile {
    const char* name;
    std::string bytes;
    const char* message;
};

void PrintTo(const Hostile& h, std::ostream* out) { *out << h.name; }

const std::string kHeader = "keno recording 1\nmouse 1 1 2\nvga 1\nclock 4320000\npicks absent\n";

const Hostile kHostile[] = {
    {"Empty", "", "empty file: not a keno recording"},
    {"NotARecording", "\x89PNG\r\n\x1a\n", "not a keno recording"},
    {"OtherVersion", "keno recording 2\nwhatever comes in it\n",
     "a keno recording of format '2'; this keno reads format 1"},
    {"CutMidLine", kHeader + "3 0 m 30", "truncated recording: its last line is cut short"},
    {"CutInTheHeader", "keno recording 1\nmouse 1 1 2\n", "truncated recording: the header has no vga line"},
    {"HeaderOutOfOrder", "keno recording 1\nvga 1\n", "recording line 2: expected the mouse line, not 'vga'"},
    {"UnknownEvent", kHeader + "1 0 z 3\n", "recording line 6: unknown event 'z'"},
    {"NegativeStep", kHeader + "-1 0 k 41\n", "recording line 6: the calls must be a whole number from 0"},
    {"KeyNotHex", kHeader + "1 0 k zz\n", "recording line 6: a key is one character or 00 and a scan code"},
    {"ClockPastMidnight", kHeader + "1 0 c 8640000\n", "recording line 6: the clock must be a whole number"},
    {"PicksOfTheWrongLength", "keno recording 1\nmouse 1 1 2\nvga 1\nclock 0\npicks bytes 3 3132\n",
     "recording line 5: the picks file's bytes do not match its length"},
    {"DigestNotJson", kHeader + "end {credits\n", "recording line 6: the end line's digest is not a JSON object"},
    {"AfterTheEnd", kHeader + "end {}\n1 0 x\n", "recording line 7: nothing may follow the end line"},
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
    std::filesystem::create_directory(dir / "folder.krec");
    const ProgramRun folder = Keno(dir, {"--headless", "--replay", "folder.krec", "--state", "s.json"});
    EXPECT_EQ(folder.status, 2) << folder.output;
    EXPECT_NE(folder.output.find("cannot read recording folder.krec"), std::string::npos) << folder.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "s.json"));
}

}  // namespace
}  // namespace keno
