// The game binary's command line: options, exit statuses and the headless outputs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "command_line.h"
#include "exit_status.h"
#include "harness.h"
#include "platform/host/session_commands.h"
#include "platform/host/window_module.h"

namespace keno {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

using Result = test::ShellRun;

// Runs the game binary in `dir` with `args`.
Result RunKeno(const TempDir& dir, const std::string& args) {
    // The arguments are shell text, not a list: '5, 17' in quotes arrives as one argument, and a
    // case may add redirections. The cd comes first so that bare names such as s.txt, and the
    // picks file in the working directory, are looked up in `dir`; && keeps the game from running
    // elsewhere if the cd fails.
    return test::RunShell("cd '" + dir.path().string() + "' && '" KENO_BINARY "' " + args);
}

// These lines go through the real binary, from the refused option to the exit status and the
// printed message. The BadCommandLine cases further down call ParseOptions directly and cover its
// rules in more detail.
TEST(CommandLine, BadOptionsAreRefusedWithStatusTwo) {
    TempDir dir;
    // The script exists so that the rows naming s.txt are refused for their own reason and not for
    // an unreadable script.
    WriteFile(dir / "s.txt", "key x\n");
    const std::pair<const char*, const char*> bad[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--headless", "--headless needs --script FILE"},
        {"--headless --script s.txt --mouse three", "--mouse takes none, absent or a number of buttons"},
        {"--headless --script s.txt --clock 86400", "--clock takes seconds after midnight"},
        {"--headless --script s.txt --clock", "--clock needs a value"},
        {"--script s.txt", "go with --headless"},
        {"--headless --script missing.txt", "cannot read script missing.txt"},
    };
    for (const auto& [args, message] : bad) {
        const Result r = RunKeno(dir, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find(message), std::string::npos) << args << ": " << r.output;
    }
}

TEST(CommandLine, BadScriptLineIsNamedBeforeTheGameStarts) {
    TempDir dir;
    WriteFile(dir / "s.txt", "key x\n\nkey Return\n");
    const Result r = RunKeno(dir, "--headless --script s.txt --state out.json");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("script line 3"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.json"));
}

TEST(CommandLine, HeadlessRunWritesStateTraceAndScreenshot) {
    TempDir dir;
    WriteFile(dir / "s.txt", "wait 0.5\nkey x\n");
    // One pick, 12, and the 0 that ends the list; the state and the screenshot are both checked
    // against it below.
    WriteFile(dir / "DUDE10.DAT", "12\r\n0\r\n");
    const Result r = RunKeno(dir, "--headless --script s.txt --clock 100.25 --mouse none --state st.json "
                              "--trace tr.jsonl --screenshot shot.png");
    ASSERT_EQ(r.status, 0) << r.output;
    const nlohmann::json state = nlohmann::json::parse(ReadFile(dir / "st.json"));
    EXPECT_EQ(state["ended"], "script");
    EXPECT_EQ(state["exit_code"], 0);
    // The clock of the state starts at 0 with the run, not at the --clock time: the script waits
    // 0.5 s, which is 500000 microseconds, and the key takes no time.
    EXPECT_EQ(state["t_us"], 500000);
    // The list has its full length however few picks are saved: here one number and nine unused
    // places.
    EXPECT_EQ(state["picks"].size(), 10u);
    EXPECT_EQ(state["draws"].size(), 20u);
    // Text and ink follow the grid of 80 columns by 60 rows: one string for each row, and in ink
    // one character for each column.
    EXPECT_EQ(state["text"].size(), 60u);
    EXPECT_EQ(state["ink"][0].get<std::string>().size(), 80u);
    for (const char* field : {"credits", "bet", "hits", "pick_count", "cell_number", "cell_color", "slot_index",
                              "sound_off", "speed", "vga_ok", "mouse_present", "mouse_ax", "mouse_bx", "mouse_cx",
                              "mouse_dx", "click_x", "click_y", "center_text", "grid"})
        EXPECT_TRUE(state.contains(field)) << field;
    // The whole file is compared, so the wait must leave no line of its own; it shows only in the
    // time of the key that follows it.
    EXPECT_EQ(ReadFile(dir / "tr.jsonl"), "{\"t_us\":500000,\"input\":\"key x\"}\n");
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = test::ReadIndexedPng(dir / "shot.png", width, height);
    // The size is asserted, not just expected, because the index below relies on 640 pixels in a
    // row and on enough rows.
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    const int cell_12_x = 134, cell_12_y = 147;
    // Pixels lie row after row, so x 134, y 147 is index 147 * 640 + 134 = 94214. Colour 7 is the
    // fill of a picked cell; the board tests expect 1 in a cell that is not picked.
    EXPECT_EQ(pixels[cell_12_y * 640 + cell_12_x], 7);
}

// A missing VGA is an ordinary end with status 0, while an error in the game gives 255. The state
// file is still written after the error and carries its name, which is how a tool can tell what
// happened.
TEST(CommandLine, NoVgaEndsWithStatusZeroAndFatalErrorWith255) {
    TempDir dir;
    WriteFile(dir / "s.txt", "key x\n");
    EXPECT_EQ(RunKeno(dir, "--headless --script s.txt --no-vga").status, 0);
    // Written only after the first run, which therefore starts without a picks file. The size of
    // the number matters: 99 is merely skipped, as the board tests show, but 99999 ends the game
    // with "Overflow".
    WriteFile(dir / "DUDE10.DAT", "99999\r\n");
    EXPECT_EQ(RunKeno(dir, "--headless --script s.txt --state st.json").status, 255);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "st.json"))["error"], "Overflow");
}

// A folder with a file, a subfolder and a folder no one may write to, for the path cases;
// "{dir}" in an argument stands for the folder.
class Paths {
public:
    // Makes one path of each kind the cases need: a file that is already there, an output to be
    // overwritten, a folder where a file is expected, and a folder with mode 0555, in which an
    // ordinary user cannot create files.
    Paths() {
        WriteFile(dir_ / "file.txt", "x");
        WriteFile(dir_ / "old.jsonl", "x");
        std::filesystem::create_directory(dir_ / "sub");
        std::filesystem::create_directory(dir_ / "locked");
        ::chmod((dir_ / "locked").c_str(), 0555);
    }
    // Gives the write permission back before dir_ is destroyed, since members go after the
    // destructor's body. While the mode is 0555, an ordinary user could not remove a file from the
    // folder.
    ~Paths() { ::chmod((dir_ / "locked").c_str(), 0755); }
    const TempDir& dir() const { return dir_; }
    // Fills in the folder at run time, because the case tables are written before any folder
    // exists. With the folder /tmp/k, "{dir}/sub" becomes "/tmp/k/sub"; arguments without the mark
    // pass unchanged.
    std::vector<std::string> Expand(const std::vector<std::string>& args) const {
        std::vector<std::string> out;
        for (std::string a : args) {
            // Replaces the 5 characters of the first "{dir}" in an argument; a second one in the
            // same argument would stay as it is. The loop variable is a copy, so the shared case
            // table keeps its marks for later tests.
            if (const std::size_t at = a.find("{dir}"); at != std::string::npos) a.replace(at, 5, dir_.path().string());
            // The superuser may write anywhere but where the kernel itself refuses.
            if (::geteuid() == 0 && a.find("/locked/") != std::string::npos) a = "/sys/keno-test-output";
            out.push_back(a);
        }
        return out;
    }

private:
    // Each Paths has a folder of its own, so what one case leaves there cannot reach another.
    TempDir dir_;
};

// An accepted command line: the arguments as ParseOptions gets them, without the program name and
// without a shell, and a predicate on the resulting options.
struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    // Tests only the options that matter to the case. A false result fails without naming the part
    // that differed, so a long condition has to be taken apart by hand.
    std::function<bool(const Options&)> holds;
};
// GoogleTest finds this function by the type of its argument and prints the case's name in its
// reports; without it the report would show the raw bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* out) { *out << c.name; }

class GoodCommandLine : public testing::TestWithParam<GoodCase> {};

// The options are declared before the try block so that the predicate can look at them after it. A
// refusal is reported with the parser's own message, and FAIL leaves the test, so the predicate
// does not run on options that were never filled in.
TEST_P(GoodCommandLine, IsReadIntoTheOptions) {
    Paths paths;
    Options options;
    try {
        options = ParseOptions(paths.Expand(GetParam().args));
    } catch (const UsageError& e) {
        FAIL() << e.what();
    }
    EXPECT_TRUE(GetParam().holds(options));
}

// Names the file that the Paths constructor writes; it has to go through Expand before
// ParseOptions sees it.
const std::string kScript = "{dir}/file.txt";

// Each row takes one option at an ordinary value or at the edge of its range, such as --scale 1
// and 8 or --volume 0. The lambda at the end turns the row's name into the test's name, so names
// must be unique and made of letters, digits and underscores. Clock times are held in hundredths
// of a second: 12.5 becomes 1250, and the default 4'320'000 is 43200 s, noon. Button counts are
// read as signed 16-bit numbers, so 65535 and -1 both give -1.
INSTANTIATE_TEST_SUITE_P(
    Options, GoodCommandLine,
    testing::Values(
        GoodCase{"Nothing", {},
                 [](const Options& o) {
                     // The defaults of a plain start. Scale 0 lies outside the 1 to 8 that --scale
                     // accepts, so it can only mean that no scale was given.
                     return o.action == Options::Action::Play && !o.headless && o.setup.directory == "." &&
                            o.setup.vga && o.setup.mouse.installed && o.setup.mouse.present &&
                            o.setup.mouse.buttons == 2 && o.desktop.scale == 0 && !o.desktop.fullscreen &&
                            !o.desktop.integer_scale && o.desktop.volume == 100;
                 }},
        GoodCase{"DirMissingIsMadeLater", {"--dir", "{dir}/new/keno"},
                 [](const Options& o) {
                     // Neither "new" nor "new/keno" exists at this point, and the parser accepts
                     // the path all the same. Only the last part of the name is compared, because
                     // the front of the path differs from run to run. The window's screenshots go
                     // to the same folder.
                     return o.setup.directory.filename() == "keno" && o.desktop.screenshot_dir == o.setup.directory;
                 }},
        GoodCase{"DirExisting", {"--dir", "{dir}/sub"}, [](const Options& o) { return o.setup.directory.filename() == "sub"; }},
        GoodCase{"MouseNone", {"--mouse", "none"}, [](const Options& o) { return !o.setup.mouse.installed; }},
        GoodCase{"MouseAbsent", {"--mouse", "absent"},
                 [](const Options& o) { return o.setup.mouse.installed && !o.setup.mouse.present; }},
        GoodCase{"MouseThreeButtons", {"--mouse", "3"}, [](const Options& o) { return o.setup.mouse.buttons == 3; }},
        GoodCase{"MouseNoButtons", {"--mouse", "0"},
                 [](const Options& o) { return o.setup.mouse.present && o.setup.mouse.buttons == 0; }},
        GoodCase{"MouseRegisterFFFF", {"--mouse", "65535"}, [](const Options& o) { return o.setup.mouse.buttons == -1; }},
        GoodCase{"MouseMinusOne", {"--mouse", "-1"}, [](const Options& o) { return o.setup.mouse.buttons == -1; }},
        GoodCase{"NoVga", {"--no-vga"}, [](const Options& o) { return !o.setup.vga; }},
        GoodCase{"ScaleOne", {"--scale", "1"}, [](const Options& o) { return o.desktop.scale == 1; }},
        GoodCase{"ScaleEight", {"--scale", "8"}, [](const Options& o) { return o.desktop.scale == 8; }},
        GoodCase{"Fullscreen", {"--fullscreen"}, [](const Options& o) { return o.desktop.fullscreen; }},
        GoodCase{"IntegerScale", {"--integer-scale"}, [](const Options& o) { return o.desktop.integer_scale; }},
        GoodCase{"VolumeSilent", {"--volume", "0"}, [](const Options& o) { return o.desktop.volume == 0; }},
        GoodCase{"VolumeHalf", {"--volume", "50"}, [](const Options& o) { return o.desktop.volume == 50; }},
        GoodCase{"Headless", {"--headless", "--script", kScript},
                 [](const Options& o) { return o.headless && o.script && o.clock_hundredths == 4'320'000; }},
        GoodCase{"HeadlessWithDirAndMouse", {"--headless", "--script", kScript, "--dir", "{dir}/sub", "--mouse", "none"},
                 [](const Options& o) { return o.headless && o.setup.directory.filename() == "sub"; }},
        GoodCase{"ClockMidnight", {"--headless", "--script", kScript, "--clock", "0"},
                 [](const Options& o) { return o.clock_hundredths == 0; }},
        GoodCase{"ClockTenths", {"--headless", "--script", kScript, "--clock", "12.5"},
                 [](const Options& o) { return o.clock_hundredths == 1250; }},
        GoodCase{"ClockLast", {"--headless", "--script", kScript, "--clock", "86399.99"},
                 [](const Options& o) { return o.clock_hundredths == 8'639'999; }},
        GoodCase{"OutputsNewAndExisting",
                 {"--headless", "--script", kScript, "--state", "{dir}/new.json", "--trace", "{dir}/old.jsonl",
                  "--screenshot", "{dir}/sub/shot.png"},
                 [](const Options& o) { return o.state && o.trace && o.screenshot; }},
        GoodCase{"OutputToADevice", {"--headless", "--script", kScript, "--trace", "/dev/null"},
                 [](const Options& o) { return o.trace == "/dev/null"; }},
        GoodCase{"OutputsShareADevice",
                 {"--headless", "--script", "/dev/null", "--trace", "/dev/null", "--state", "/dev/null"},
                 [](const Options& o) { return o.trace == "/dev/null" && o.state == "/dev/null"; }},
        GoodCase{"Odds", {"--odds"}, [](const Options& o) { return o.action == Options::Action::Odds && !o.json; }},
        GoodCase{"OddsJson", {"--odds", "--json"}, [](const Options& o) { return o.action == Options::Action::Odds && o.json; }},
        GoodCase{"OddsForPicks", {"--odds", "--picks", "5,17,23,34"},
                 [](const Options& o) { return o.picks == std::vector<int>{5, 17, 23, 34} && !o.json; }},
        GoodCase{"OddsForTenPicksAsJson", {"--json", "--picks", "80,1,2,3,4,5,6,7,8,9", "--odds"},
                 [](const Options& o) { return o.picks.size() == 10 && o.picks[0] == 80 && o.json; }},
        GoodCase{"Help", {"--help"}, [](const Options& o) { return o.action == Options::Action::Help; }},
        GoodCase{"Version", {"--version"}, [](const Options& o) { return o.action == Options::Action::Version; }}),
    [](const testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

// ParseOptions tries whether each output can be written, and that trial must leave no trace.
TEST(GoodCommandLineOutputs, AreProbedWithoutLeavingFilesBehind) {
    Paths paths;
    ParseOptions(paths.Expand({"--headless", "--script", kScript, "--state", "{dir}/new.json"}));
    // A path that was new before the trial must be absent after it, or a refused command line
    // would leave empty files about.
    EXPECT_FALSE(std::filesystem::exists(paths.dir() / "new.json"));
    // The script is only read, so its content must survive the parsing.
    EXPECT_EQ(ReadFile(paths.dir() / "file.txt"), "x");
}

// A refused command line and a part of the reason that the UsageError must carry.
struct BadCase {
    const char* name;
    std::vector<std::string> args;
    // Searched for anywhere in the message, so a row may give just the words that set its reason
    // apart, such as "go with --headless".
    const char* message;
};
// Shows the row by its name in GoogleTest's reports, as for GoodCase.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadCommandLine : public testing::TestWithParam<BadCase> {};

// The right exception with the wrong reason fails too, which catches a line refused by some
// earlier check than the one its row is about. An exception of another type is not caught here and
// is reported by GoogleTest as a failure.
TEST_P(BadCommandLine, IsRefusedWithItsReason) {
    Paths paths;
    try {
        ParseOptions(paths.Expand(GetParam().args));
        // Reached only when ParseOptions returns normally, that is, when it took a line that it
        // must refuse.
        FAIL() << "accepted";
    } catch (const UsageError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The part of the message that --scale and --volume share. One row for each option spells out its
// range as well, 1 to 8 and 0 to 100; the others need only this part.
constexpr const char* kWhole = "takes a whole number from";
constexpr const char* kButtons = "--mouse takes none, absent or a number of buttons";
constexpr const char* kSeconds = "--clock takes seconds after midnight";

// The number rows pin down a strict reading: no blank before or after, no plus sign, no
// hexadecimal, no trailing text. The limits stand one step outside the accepted range: 65536 for
// the mouse, 0 and 9 for the scale, 101 for the volume, 86400 for the clock, whose last valid time
// is 86399.99. The later rows cover options that exclude or need each other, and then paths, where
// the outputs are tried for a missing folder, a folder in place of a file, and a folder without
// write permission.
INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    testing::Values(
        BadCase{"Unknown", {"--bogus"}, "unknown option '--bogus'"},
        BadCase{"Bare", {"keno"}, "unknown option 'keno'"},
        BadCase{"MissingValue", {"--dir"}, "--dir needs a value"},
        BadCase{"GivenTwice", {"--odds", "--picks", "5", "--picks", "6"}, "--picks given twice"},
        BadCase{"MouseEmpty", {"--mouse", ""}, kButtons},
        BadCase{"MouseLeadingBlank", {"--mouse", " 2"}, kButtons},
        BadCase{"MouseTrailingBlank", {"--mouse", "2 "}, kButtons},
        BadCase{"MousePlus", {"--mouse", "+2"}, kButtons},
        BadCase{"MouseTrailingText", {"--mouse", "2x"}, kButtons},
        BadCase{"MouseBeyond16Bits", {"--mouse", "65536"}, kButtons},
        BadCase{"MouseHex", {"--mouse", "0x2"}, kButtons},
        BadCase{"ScaleEmpty", {"--scale", ""}, "--scale takes a whole number from 1 to 8, not ''"},
        BadCase{"ScaleLeadingBlank", {"--scale", " 2"}, kWhole},
        BadCase{"ScaleZero", {"--scale", "0"}, kWhole},
        BadCase{"ScaleNine", {"--scale", "9"}, kWhole},
        BadCase{"ScaleDecimal", {"--scale", "2.0"}, kWhole},
        BadCase{"VolumeNegative", {"--volume", "-1"}, "--volume takes a whole number from 0 to 100"},
        BadCase{"VolumeAbove", {"--volume", "101"}, kWhole},
        BadCase{"VolumePercent", {"--volume", "50%"}, kWhole},
        BadCase{"VolumeHuge", {"--volume", "99999999999999999999"}, kWhole},
        BadCase{"ClockEmpty", {"--headless", "--script", kScript, "--clock", ""}, kSeconds},
        BadCase{"ClockLeadingBlank", {"--headless", "--script", kScript, "--clock", " 5"}, kSeconds},
        BadCase{"ClockTrailingBlank", {"--headless", "--script", kScript, "--clock", "5 "}, kSeconds},
        BadCase{"ClockNegative", {"--headless", "--script", kScript, "--clock", "-1"}, kSeconds},
        BadCase{"ClockThreeDecimals", {"--headless", "--script", kScript, "--clock", "1.234"}, kSeconds},
        BadCase{"ClockMidnightAgain", {"--headless", "--script", kScript, "--clock", "86400"}, kSeconds},
        BadCase{"HeadlessWithoutScript", {"--headless"}, "--headless needs --script FILE"},
        BadCase{"ScriptWithoutHeadless", {"--script", kScript},
                "--script, --clock, --screenshot, --state, --trace and --stats go with --headless"},
        BadCase{"ClockWithoutHeadless", {"--clock", "5"}, "go with --headless"},
        BadCase{"WindowOptionHeadless", {"--headless", "--script", kScript, "--scale", "2"},
                "--scale, --fullscreen, --integer-scale and --volume go with the window, not --headless"},
        BadCase{"RecordAndReplay", {"--record", "r.krec", "--replay", "r.krec"}, "--record and --replay go one at a time"},
        BadCase{"ScriptAndReplay", {"--headless", "--script", kScript, "--replay", "r.krec"},
                "--script and --replay go one at a time"},
        BadCase{"ReplayWithMouse", {"--headless", "--replay", "r.krec", "--mouse", "none"},
                "--replay takes the mouse, the VGA and the clock from the recording, not --mouse"},
        BadCase{"ReplayWithClock", {"--headless", "--replay", "r.krec", "--clock", "5"}, "from the recording, not --clock"},
        BadCase{"RecordInMissingFolder", {"--record", "{dir}/no/r.krec"}, "cannot write --record"},
        BadCase{"JsonWithoutOdds", {"--json"}, "--json goes with --odds"},
        BadCase{"OddsWithPlayOptions", {"--odds", "--dir", "{dir}"}, "take no other options"},
        BadCase{"HelpAndVersion", {"--help", "--version"}, "one at a time"},
        BadCase{"DirIsAFile", {"--dir", "{dir}/file.txt"}, "not a directory"},
        BadCase{"DirIsEmpty", {"--dir", ""}, "--dir takes a folder, not ''"},
        BadCase{"DirUnderAFile", {"--dir", "{dir}/file.txt/sub/deeper"}, "file.txt is not a directory"},
        BadCase{"StateInMissingFolder", {"--headless", "--script", kScript, "--state", "{dir}/no/st.json"},
                "cannot write --state"},
        BadCase{"StateIsAFolder", {"--headless", "--script", kScript, "--state", "{dir}/sub"},
                "cannot write --state"},
        BadCase{"StateUnwritable", {"--headless", "--script", kScript, "--state", "{dir}/locked/st.json"},
                "cannot write --state"},
        BadCase{"StatsInMissingFolder", {"--headless", "--script", kScript, "--stats", "{dir}/no/s.json"},
                "cannot write --stats"},
        BadCase{"StatsIsTheScript", {"--headless", "--script", kScript, "--stats", kScript}, "it is the script"},
        BadCase{"TraceInMissingFolder", {"--headless", "--script", kScript, "--trace", "{dir}/no/t.jsonl"},
                "No such file or directory"},
        BadCase{"TraceIsAFolder", {"--headless", "--script", kScript, "--trace", "{dir}"}, "it is a directory"},
        BadCase{"TraceUnwritable", {"--headless", "--script", kScript, "--trace", "{dir}/locked/t.jsonl"},
                "cannot write --trace"},
        BadCase{"ScreenshotInMissingFolder", {"--headless", "--script", kScript, "--screenshot", "{dir}/no/s.png"},
                "cannot write --screenshot"},
        BadCase{"ScreenshotIsAFolder", {"--headless", "--script", kScript, "--screenshot", "{dir}/sub"},
                "cannot write --screenshot"},
        BadCase{"ScreenshotUnwritable", {"--headless", "--script", kScript, "--screenshot", "{dir}/locked/s.png"},
                "cannot write --screenshot"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// What the binary itself says and returns, by the exit statuses of its table.
struct BinaryCase {
    const char* name;
    // Text for the shell, passed on by RunKeno, so quotes and redirections work here, unlike in
    // the argument lists of GoodCase and BadCase.
    const char* args;
    // The named status from the game's own table; the test turns it into a number with ToInt to
    // compare it with what the process returned.
    ExitStatus status;
    const char* output;  // a part of what it prints
};
// Names the row in GoogleTest's reports.
void PrintTo(const BinaryCase& c, std::ostream* out) { *out << c.name; }

class Binary : public testing::TestWithParam<BinaryCase> {};

// Both files are made for every row, though a row uses at most one: s.txt for the headless runs
// and file.txt as the --dir that is not a folder.
TEST_P(Binary, ExitsWithItsStatus) {
    TempDir dir;
    WriteFile(dir / "s.txt", "key x\n");
    WriteFile(dir / "file.txt", "x");
    const Result r = RunKeno(dir, GetParam().args);
    EXPECT_EQ(r.status, ToInt(GetParam().status)) << r.output;
    // On a mismatch the whole output is printed, which is the only record of what the binary said
    // in its temporary folder.
    EXPECT_NE(r.output.find(GetParam().output), std::string::npos) << r.output;
}

// In the rows for a full disk, /dev/full refuses what is written to it with "no space left", so
// the game has to notice the failed write and return the Output status. The closing "exit $?"
// hands the game's status on as that of the shell.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Binary,
    testing::Values(
        BinaryCase{"Help", "--help", ExitStatus::Ok, "Exit status:"},
        BinaryCase{"Version", "--version", ExitStatus::Ok, "keno "},
        BinaryCase{"Odds", "--odds", ExitStatus::Ok, "return to player"},
        BinaryCase{"OddsJson", "--odds --json", ExitStatus::Ok, "\"return_to_player\""},
        BinaryCase{"OddsForPicks", "--odds --picks 5,17,23,34", ExitStatus::Ok,
                   "  return to player  86.1354 %        52.7426 %        70.9294 %"},
        BinaryCase{"OddsForPicksJson", "--odds --picks 5,17,23,34 --json", ExitStatus::Ok, "\"never_paid\""},
        BinaryCase{"HeadlessRun", "--headless --script s.txt", ExitStatus::Ok, ""},
        BinaryCase{"UsageErrorPointsToHelp", "--scale 2x", ExitStatus::Usage, "keno --help lists every option"},
        BinaryCase{"EmptyMouse", "--headless --script s.txt --mouse ''", ExitStatus::Usage, "not ''"},
        BinaryCase{"BadTracePath", "--headless --script s.txt --trace no/t.jsonl", ExitStatus::Usage,
                   "keno: cannot write --trace no/t.jsonl: No such file or directory"},
        BinaryCase{"BadDir", "--headless --script s.txt --dir file.txt", ExitStatus::Usage, "not a directory"},
        // What cannot be written to standard output is reported (its error goes to the pipe
        // before standard output goes to the full device).
        BinaryCase{"HelpIntoAFullDisk", "--help 2>&1 >/dev/full; exit $?", ExitStatus::Output,
                   "keno: cannot write standard output"},
        BinaryCase{"VersionIntoAFullDisk", "--version 2>&1 >/dev/full; exit $?", ExitStatus::Output,
                   "keno: cannot write standard output"},
        BinaryCase{"OddsIntoAFullDisk", "--odds --json 2>&1 >/dev/full; exit $?", ExitStatus::Output,
                   "keno: cannot write standard output"}),
    [](const testing::TestParamInfo<BinaryCase>& info) { return std::string(info.param.name); });

// Only a window loads the window's module and SDL with it, and no run loads a PNG library:
// the game frames its PNG files itself, with zlib (linked, a few pages) for the compression
// and the CRC. The dynamic loader's own report (LD_DEBUG) names every library a run loads, at
// start-up or later.
TEST(CommandLine, OnlyAWindowLoadsSdl) {
    TempDir dir;
    WriteFile(dir / "s.txt", "key x\nkey 1\nkey S\nkey Q\n");
    // Runs the binary with the loader's report switched on and returns what it printed. The
    // arguments are taken by value because the program's own path is put in front of them; the
    // caller's list stays as it was for the failure messages.
    const auto loaded = [&](std::vector<std::string> args, bool display) {
        args.insert(args.begin(), KENO_BINARY);
        return test::RunProgram(dir.path(), args, [display] {
                   // With "libs" the loader reports its search for each library and a "calling
                   // init" line when it initialises one. The lines looked for below are those of
                   // this report.
                   setenv("LD_DEBUG", "libs", 1);
                   if (!display) {
                       // Both variables have to go: with either one left, a desktop session could
                       // still offer a display, and the run would open a window instead of using
                       // the terminal.
                       unsetenv("DISPLAY");
                       unsetenv("WAYLAND_DISPLAY");
                   }
                   // Standard input becomes /dev/null, so a game on the terminal finds the end of
                   // input at once instead of waiting for a key that nobody will press.
                   const int none = open("/dev/null", O_RDONLY);
                   dup2(none, 0);
               })
            .output;
    };
    const std::vector<std::string> runs[] = {{"--headless", "--script", "s.txt"}, {"--odds"}, {"--help"}, {"--version"}};
    for (const std::vector<std::string>& args : runs) {
        // The display settings are left alone here, so SDL stays out because of the options and
        // not because a display was taken away.
        const std::string libraries = loaded(args, true);
        // Checks that there is a report at all. Without this line the three checks for absence
        // below would pass on an empty output.
        EXPECT_NE(libraries.find("calling init: "), std::string::npos) << args[0] << ": no report from the loader";
        EXPECT_EQ(libraries.find("SDL"), std::string::npos) << args[0] << ":\n" << libraries;
        EXPECT_EQ(libraries.find(kWindowModuleFile), std::string::npos) << args[0];
        EXPECT_EQ(libraries.find("libpng"), std::string::npos) << args[0] << " loads libpng";
    }
    // Without a display the game loads the module, finds no display and runs on the terminal.
    const std::string window = loaded({}, false);
    // The full path shows that the module came from the folder of the build under test and not
    // from a copy installed elsewhere on the machine.
    EXPECT_NE(window.find(std::string("calling init: ") + KENO_BINARY_DIR + "/" + kWindowModuleFile),
              std::string::npos) << window;
    EXPECT_NE(window.find("libSDL2"), std::string::npos);
    // The module and SDL are loaded first and the lack of a display is found afterwards, so all
    // three lines belong to the same run.
    EXPECT_NE(window.find("keno: no display"), std::string::npos);
}

// Bad picks for --odds: the binary refuses them with status 2 and says why.
struct BadPicksCase {
    const char* name;
    const char* args;
    // A part of the reason; where one number is at fault, the message quotes it as it was typed.
    const char* message;
};
// Names the row in GoogleTest's reports.
void PrintTo(const BadPicksCase& c, std::ostream* out) { *out << c.name; }

class BadPicks : public testing::TestWithParam<BadPicksCase> {};

// Besides the reason, the output must begin with "keno: ": rfind with position 0 can match only at
// the very start, so anything printed before the message fails the test.
TEST_P(BadPicks, AreRefusedWithStatusTwo) {
    TempDir dir;
    const Result r = RunKeno(dir, GetParam().args);
    EXPECT_EQ(r.status, ToInt(ExitStatus::Usage)) << r.output;
    EXPECT_EQ(r.output.rfind("keno: ", 0), 0u) << r.output;
    EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
}

// The list is split at each comma and nothing is trimmed: '5, 17' gives the item ' 17' with its
// blank, which is refused, and a trailing comma gives one more item with nothing in it. Zero and
// 81 stand just outside the range, and eleven numbers are one more than allowed. The last rows are
// about --picks beside other options.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadPicks,
    testing::Values(
        BadPicksCase{"Empty", "--odds --picks ''", "--picks takes 1 to 10 different numbers from 1 to 80, "
                                                   "separated by commas: none given"},
        BadPicksCase{"Missing", "--odds --picks", "--picks needs a value"},
        BadPicksCase{"Zero", "--odds --picks 5,0,7", "'0' is not a number from 1 to 80"},
        BadPicksCase{"EightyOne", "--odds --picks 81", "'81' is not a number from 1 to 80"},
        BadPicksCase{"Negative", "--odds --picks -5", "'-5' is not a number from 1 to 80"},
        BadPicksCase{"Twice", "--odds --picks 5,17,5", "5 is given twice"},
        BadPicksCase{"Eleven", "--odds --picks 1,2,3,4,5,6,7,8,9,10,11", "more than 10 numbers"},
        BadPicksCase{"Words", "--odds --picks five", "'five' is not a number from 1 to 80"},
        BadPicksCase{"Decimal", "--odds --picks 5.5", "'5.5' is not a number from 1 to 80"},
        BadPicksCase{"Blank", "--odds --picks '5, 17'", "' 17' is not a number from 1 to 80"},
        BadPicksCase{"EmptyItem", "--odds --picks 5,,17", "'' is not a number from 1 to 80"},
        BadPicksCase{"TrailingComma", "--odds --picks 5,17,", "'' is not a number from 1 to 80"},
        BadPicksCase{"WithoutOdds", "--picks 5,17", "--picks goes with --odds"},
        BadPicksCase{"WithHelp", "--help --picks 5,17", "--picks goes with --odds"},
        BadPicksCase{"WithPlayOptions", "--odds --picks 5 --mouse none", "take no other options"}),
    [](const testing::TestParamInfo<BadPicksCase>& info) { return std::string(info.param.name); });

// Every option a player or a tool may use, and every exit status: --help, the README and the
// manual page must each name them all.
const char* const kEveryOption[] = {"--dir",      "--mouse",  "--no-vga", "--record",     "--replay", "--scale",
                                    "--fullscreen", "--integer-scale", "--volume",
                                    "--headless", "--script",   "--clock",  "--screenshot", "--state", "--trace",
                                    "--stats",    "--odds",   "--json",       "--picks",  "--help",   "--version"};

// Lines must stay below 80, so 79 is the longest allowed: on a terminal of 80 columns a full line
// may push the cursor on and show a blank line after it. The size is counted in bytes, so a
// character outside ASCII would count more than once.
TEST(CommandLine, HelpAndOddsFitEightyColumns) {
    TempDir dir;
    for (const char* args : {"--help", "--odds"}) {
        std::istringstream lines(RunKeno(dir, args).output);
        for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << args << ": " << line;
    }
}

TEST(CommandLine, HelpListsEveryOptionAndEveryExitStatus) {
    TempDir dir;
    const std::string help = RunKeno(dir, "--help").output;
    // The two blanks in front tie the match to the start of an entry in the list; an option that
    // is only mentioned within a sentence does not count.
    for (const char* option : kEveryOption) EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
    for (const ExitStatusInfo& s : kExitStatuses) {
        std::string line = "\n  " + std::to_string(ToInt(s.status));
        // Fills the entry up to the column where the meanings begin. For status 2 the text "\n  2"
        // has 4 characters and gets 8 - 4 + 1 = 5 blanks; for 255 it has 6 and gets 3. Both end at
        // 9 characters, the newline included, so a meaning starts after 8 columns.
        line += std::string(8 - line.size() + 1, ' ');
        EXPECT_NE(help.find(line), std::string::npos) << line;
        // The meaning may be wrapped: compare its words.
        std::string words, shown = help.substr(help.find(line) + line.size());
        // Turns line ends into blanks; the next step shrinks each run of blanks to one, so that a
        // wrapped meaning and its indent read like the single line in the table.
        for (char c : shown) words += c == '\n' ? ' ' : c;
        words = std::regex_replace(words, std::regex(" +"), " ");
        // Only as many characters as the meaning has are compared, because the words also hold the
        // rest of the help text.
        EXPECT_EQ(words.substr(0, std::string(s.meaning).size()), s.meaning);
    }
}

// The manual page writes a minus as \-.
std::string Roff(const std::string& text) {
    std::string roff;
    // For example, "--no-vga" becomes "\-\-no\-vga". Other characters are copied as they are.
    for (const char c : text) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    return roff;
}

// Both documents are read from the source tree, so a new option or status fails here until it is
// described in each of them. Options pass in the plain or the escaped spelling, as the two
// documents write a minus differently.
TEST(CommandLine, ReadmeAndManualPageNameEveryOptionAndExitStatus) {
    for (const char* doc : {"README.md", "desktop/keno.6"}) {
        const std::string text = ReadFile(std::filesystem::path(KENO_SOURCE_DIR) / doc);
        // Stops here with the document's name if nothing was read, instead of reporting each
        // option as missing.
        ASSERT_FALSE(text.empty()) << doc;
        for (const char* option : kEveryOption)
            EXPECT_TRUE(text.find(option) != std::string::npos || text.find(Roff(option)) != std::string::npos)
                << doc << " " << option;
        for (const ExitStatusInfo& s : kExitStatuses) {
            const std::string number = std::to_string(ToInt(s.status));
            // The entry must give the meaning in the same words as the status table: in the README
            // as "- `2`: " and the meaning, in the manual page as ".B 2" with the meaning on the
            // next line. The std::string makes == compare the text; two char pointers would be
            // compared by address.
            const std::string entry = doc == std::string("README.md") ? "- `" + number + "`: " + s.meaning
                                                                       : "\n.B " + number + "\n" + s.meaning;
            EXPECT_NE(text.find(entry), std::string::npos) << doc << ": " << entry;
        }
    }
}

// The session's function keys of the window, and the script's lines for the session: --help
// lists the keys, and the README and the manual page name both.
TEST(CommandLine, HelpReadmeAndManualPageNameTheSessionsKeysAndScriptLines) {
    TempDir dir;
    const std::string help = RunKeno(dir, "--help").output;
    // The blank after the name closes the match, so that F1, say, would not be found in an entry
    // for F10.
    for (const SessionKey& key : kSessionKeys) EXPECT_NE(help.find("\n  " + std::string(key.name) + " "), std::string::npos) << key.name;
    for (const char* doc : {"README.md", "desktop/keno.6"}) {
        const std::string text = ReadFile(std::filesystem::path(KENO_SOURCE_DIR) / doc);
        for (const SessionKey& key : kSessionKeys) EXPECT_NE(text.find(key.name), std::string::npos) << doc << " " << key.name;
        // "stop-at-win" contains minus signs, so the manual page may spell it "stop\-at\-win";
        // hence the second search with Roff.
        for (const char* line : {"quickpick", "autoplay", "stop-at-win"})
            EXPECT_TRUE(text.find(line) != std::string::npos || text.find(Roff(line)) != std::string::npos)
                << doc << " " << line;
    }
}

// Each README command installs what it needs: playing only what builds the game, testing
// that and every tool the tests call. CI runs the README's test command itself.
TEST(CommandLine, ReadmeCommandsInstallWhatTheyNeed) {
    const std::string readme = ReadFile(std::filesystem::path(KENO_SOURCE_DIR) / "README.md");
    // Returns the packages of the first install command after a heading. The text searched runs to
    // the end of the README, so a section without a command of its own would yield that of a later
    // one.
    auto packages = [&](const std::string& section) {
        // The newlines on both sides make the heading match as a whole line, so "Test" is not
        // found in a longer heading.
        const std::size_t at = readme.find("\n## " + section + "\n");
        EXPECT_NE(at, std::string::npos) << section;
        // Falls back to the start when the heading is missing, because substr throws for a
        // position beyond the end. The result is kept in a named string since the match below
        // points into it.
        const std::string text = readme.substr(at == std::string::npos ? 0 : at);
        std::smatch line;
        EXPECT_TRUE(std::regex_search(text, line, std::regex("\\$sudo apt-get install -y ([^\n]+)"))) << section;
        std::istringstream words(line[1].str());
        std::set<std::string> names;
        // Stops at "&&", where the next command begins: "a b && make" gives a and b. The set drops
        // the order and any name given twice.
        for (std::string w; words >> w && w != "&&";) names.insert(w);
        return names;
    };
    const std::set<std::string> play = packages("Build and play (Debian 12)"), test = packages("Test");
    // The packages for playing must be a subset of those for testing, so a new build dependency
    // has to be added to both commands.
    for (const std::string& name : play) EXPECT_TRUE(test.contains(name)) << name << ": the tests build the game too";
    for (const char* tool : {"libgtest-dev", "libbenchmark-dev", "libpng-dev", "xvfb", "desktop-file-utils", "man-db",
                             "lintian", "appstream", "dpkg-dev", "emscripten", "chromium"}) {
        EXPECT_TRUE(test.contains(tool)) << tool;
        // Guards the other direction: a tool that only the tests call must not creep into what a
        // player has to install.
        EXPECT_FALSE(play.contains(tool)) << tool << ": playing does not need it";
    }
    // The script must name the heading of the test section and contain no install command of its
    // own; otherwise its package list could drift from the README's without any test noticing.
    const std::string ci = ReadFile(std::filesystem::path(KENO_SOURCE_DIR) / ".ci/run");
    EXPECT_NE(ci.find("\"## Test\""), std::string::npos) << "CI runs the README's test command";
    EXPECT_EQ(ci.find("apt-get install"), std::string::npos) << "CI installs only through the README's command";
}

TEST(CommandLine, VersionIsOneLine) {
    TempDir dir;
    const Result r = RunKeno(dir, "--version");
    // regex_match has to cover the whole output, so a second line, a warning or a missing newline
    // at the end fails as well as a number that does not have three parts.
    EXPECT_TRUE(std::regex_match(r.output, std::regex("keno [0-9]+\\.[0-9]+\\.[0-9]+\\n"))) << r.output;
}

// Only the screenshot's folder is missing; the trace and the state could be written. Neither may
// exist afterwards, so all the outputs have to be tried before the first one is really opened, and
// the trial must clean up after itself.
TEST(CommandLine, BadOutputPathStopsTheRunBeforeTheGameStarts) {
    TempDir dir;
    WriteFile(dir / "s.txt", "key x\n");
    const Result r = RunKeno(dir, "--headless --script s.txt --trace t.jsonl --state st.json --screenshot no/s.png");
    EXPECT_EQ(r.status, ToInt(ExitStatus::Usage));
    EXPECT_FALSE(std::filesystem::exists(dir / "t.jsonl"));
    EXPECT_FALSE(std::filesystem::exists(dir / "st.json"));
}

// Two picks files with different numbers tell which one was read: 12 lies in the folder given by
// --dir, 34 in the working directory.
TEST(CommandLine, DirHoldsThePicksFile) {
    TempDir dir;
    WriteFile(dir / "s.txt", "key x\n");
    std::filesystem::create_directory(dir / "data");
    WriteFile(dir / "data" / "DUDE10.DAT", "12\r\n0\r\n");
    WriteFile(dir / "DUDE10.DAT", "34\r\n0\r\n");
    // --dir moves only the game's own files. The script and the state keep their place relative to
    // the working directory, which is why st.json is read from `dir` and not from "data".
    const Result r = RunKeno(dir, "--headless --script s.txt --dir data --state st.json");
    ASSERT_EQ(r.status, 0) << r.output;
    const nlohmann::json state = nlohmann::json::parse(ReadFile(dir / "st.json"));
    // The 0 ends the list and is not counted, so one number gives a count of 1.
    EXPECT_EQ(state["pick_count"], 1);
    EXPECT_EQ(state["picks"][0], 12);
}

}  // namespace
}  // namespace keno
