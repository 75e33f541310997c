// Start-up: the display check, the mouse detection and the welcome waits.
#include <gtest/gtest.h>

#include "harness.h"

namespace keno {
namespace {

using test::GameRun;
using test::PlayScript;
using test::RunSetup;
using test::TempDir;

// An expected text and the cell where it starts, rows and columns counted from 1.
struct Line {
    int row, column;
    std::string text;
};

// Checks the text, the ink of each of its cells, and that the row is blank to its left, which
// catches a text that starts too early or leftovers before it. What follows the text is not
// checked.
void ExpectLines(const GameRun& run, const std::vector<Line>& lines, char ink = 'e') {
    for (const Line& l : lines) {
        const int n = static_cast<int>(l.text.size());
        EXPECT_EQ(run.Text(l.row, l.column, n), l.text) << "row " << l.row;
        EXPECT_EQ(run.Ink(l.row, l.column, n), std::string(n, ink)) << "row " << l.row;
        EXPECT_EQ(run.Text(l.row, 1, l.column - 1), std::string(l.column - 1, ' ')) << "row " << l.row;
    }
}

// One mouse setup with what the welcome makes of it: `mouse_present` is -1 when a mouse was found
// and 0 when not, and `lines` may name just the rows of interest.
struct WelcomeCase {
    const char* name;
    MouseSetup mouse;
    int16_t mouse_present;
    std::vector<Line> lines;
};

class WelcomeTest : public testing::TestWithParam<WelcomeCase> {};

// With an empty script the run stops at the first wait for input, so the final state is the
// welcome screen itself, still in its 80 by 30 grid.
TEST_P(WelcomeTest, WaitsWithItsTextsUntilInputComes) {
    const WelcomeCase& c = GetParam();
    RunSetup setup;
    setup.platform.mouse = c.mouse;
    const GameRun run = PlayScript("", setup);
    EXPECT_EQ(run.state["ended"], "script");
    EXPECT_EQ(run.state["exit_code"], 0);
    EXPECT_EQ(run.state["grid"], nlohmann::json({80, 30}));
    EXPECT_EQ(run.state["vga_ok"], -1);
    EXPECT_EQ(run.state["mouse_present"], c.mouse_present);
    EXPECT_EQ(run.state["credits"], 200);
    EXPECT_EQ(run.state["speed"], 2);
    ExpectLines(run, c.lines);
}

TEST_P(WelcomeTest, OneKeyEndsTheWelcome) {
    const WelcomeCase& c = GetParam();
    RunSetup setup;
    setup.platform.mouse = c.mouse;
    TempDir dir;
    // The `state` line saves the screen before the key is taken, so one run shows both the welcome
    // and what follows it. The folder is passed in so that the saved file can be read after the
    // run.
    const GameRun run = PlayScript("state " + (dir / "welcome.json").string() + "\nkey x\n", setup, dir);
    // Filled with the saved state alone, which is enough for the text and ink checks.
    GameRun welcome;
    welcome.state = nlohmann::json::parse(test::ReadFile(dir / "welcome.json"));
    ExpectLines(welcome, c.lines);
    // Null because the program was still running when the state was saved.
    EXPECT_EQ(welcome.state["ended"], nullptr);
    ASSERT_EQ(run.trace.size(), 1u);
    EXPECT_EQ(run.trace[0]["input"], "key x");
    EXPECT_EQ(run.state["grid"], nlohmann::json({80, 60}));  // the board came next
}

// A button count of -1 is printed with its own sign between the two dashes, hence "--1-". That
// text is one character longer than the one for 2 buttons and starts one column earlier, at 26
// instead of 27. Without a mouse the prompt moves to row 4 and no longer offers a click.
INSTANTIATE_TEST_SUITE_P(
    Mice, WelcomeTest,
    testing::Values(
        WelcomeCase{"TwoButtons", {true, true, 2}, -1,
                    {{1, 34, "VGA Detected..."},
                     {2, 27, "A -2- BUTTON mouse is present"},
                     {3, 23, "CLICK! or Press a key to Continue..."}}},
        WelcomeCase{"ButtonsReadBackSigned", {true, true, -1}, -1,
                    {{2, 26, "A --1- BUTTON mouse is present"}}},
        WelcomeCase{"NoDriver", {false, false, 0}, 0,
                    {{1, 34, "VGA Detected..."},
                     {2, 23, "Can't Find Mouse-Driver -> SOFTWARE!"},
                     {3, 20, "Mouse not found so defaulting to keyboard."},
                     {4, 28, "Press a Key to Continue..."}}},
        WelcomeCase{"DriverWithoutMouse", {true, false, 0}, 0,
                    {{1, 34, "VGA Detected..."},
                     {2, 18, "Can't find Mouse-Driver - HARDWARE or Software!"},
                     {3, 20, "Mouse not found so defaulting to keyboard."},
                     {4, 28, "Press a Key to Continue..."}}}),
    [](const testing::TestParamInfo<WelcomeCase>& info) { return std::string(info.param.name); });

// A button held (here the right one) ends the welcome; moving the pointer does not.
TEST(Welcome, ClickOrHeldButtonEndsTheMouseWait) {
    // The last number is the button state. The 80 by 60 grid and the bet label show that the board
    // was reached.
    const GameRun run = PlayScript("click 5 5 2\n");
    EXPECT_EQ(run.state["grid"], nlohmann::json({80, 60}));
    EXPECT_EQ(run.Text(test::BetLabel(1)), "Bet 1");
    const GameRun moved = PlayScript("click 5 5 0\n");  // the pointer moves, no button is down
    EXPECT_EQ(moved.state["grid"], nlohmann::json({80, 30}));
}

// ReadKey gives an extended key as two characters, the first of them character 0; the keyboard
// wait must take it like a plain key.
TEST(Welcome, ExtendedKeyEndsTheWait) {
    RunSetup setup;
    setup.platform.mouse = {false, false, 0};
    EXPECT_EQ(PlayScript("key F1\n", setup).state["grid"], nlohmann::json({80, 60}));
}

// The click is used up without being looked at: `click_x` stays 0 and the script runs out with the
// welcome still showing.
TEST(Welcome, WithoutADriverAClickDoesNotEndTheWait) {
    RunSetup setup;
    setup.platform.mouse = {false, false, 0};
    const GameRun run = PlayScript("click 100 100\n", setup);
    EXPECT_EQ(run.state["grid"], nlohmann::json({80, 30}));
    EXPECT_EQ(run.state["ended"], "script");
    EXPECT_EQ(run.state["click_x"], 0);
}

TEST(NoVga, ShowsTheSorryLinesAndEndsAfterOneKey) {
    RunSetup setup;
    setup.platform.vga = false;
    setup.write_picks = true;
    // One pick and the closing 0, which is why `pick_count` is 1 at the end.
    setup.picks_file = "5\r\n0\r\n";
    TempDir dir;
    const GameRun run = PlayScript("key Space\nkey x\n", setup, dir);
    EXPECT_EQ(run.state["ended"], "quit");
    EXPECT_EQ(run.state["exit_code"], 0);
    EXPECT_EQ(run.state["vga_ok"], 0);
    EXPECT_EQ(run.state["grid"], nlohmann::json({80, 25}));
    ExpectLines(run, {{1, 20, "SORRY. You must have VGA to play this game."}, {2, 27, "Press any key to Continue..."}});
    ASSERT_EQ(run.trace.size(), 1u);  // the second key was never taken
    EXPECT_EQ(run.state["mouse_ax"], 0);  // no mouse detection
    EXPECT_EQ(run.state["mouse_present"], 0);
    EXPECT_EQ(test::ReadFile(dir / "DUDE10.DAT"), "5\r\n0\r\n");
    EXPECT_EQ(run.state["pick_count"], 1);  // read at start-up, never written
}

// Ending without VGA must not create the picks file as a side effect.
TEST(NoVga, LeavesAMissingPicksFileMissing) {
    RunSetup setup;
    setup.platform.vga = false;
    TempDir dir;
    PlayScript("key x\n", setup, dir);
    EXPECT_FALSE(std::filesystem::exists(dir / "DUDE10.DAT"));
}

TEST(FatalError, IsReportedAndTakesOneKey) {
    RunSetup setup;
    setup.write_picks = true;
    // Beyond the 16-bit range, so reading the picks at start-up raises Overflow.
    setup.picks_file = "99999\r\n";
    const GameRun run = PlayScript("key x\nkey y\n", setup);
    EXPECT_EQ(run.state["ended"], "error");
    EXPECT_EQ(run.state["exit_code"], 255);
    EXPECT_EQ(run.state["error"], "Overflow");
    EXPECT_EQ(run.outcome.exit_code, 255);
    EXPECT_EQ(run.Text(1, 1, 23), "Overflow in ReadInteger");
    EXPECT_EQ(run.Text(2, 1, 31), "Hit any key to return to system");
    // `key x` answers the report; `key y` is left untouched.
    ASSERT_EQ(run.trace.size(), 1u);
    EXPECT_EQ(run.state["vga_ok"], 0);  // it happened before the display check
}

// The report waits for a key that never comes. The run must still count as ended by the error,
// with code 255, and not as a script that ran out.
TEST(FatalError, EndsWhenTheScriptRunsOutDuringTheReport) {
    RunSetup setup;
    setup.write_picks = true;
    setup.picks_file = "70000\r\n";
    const GameRun run = PlayScript("", setup);
    EXPECT_EQ(run.state["ended"], "error");
    EXPECT_EQ(run.state["exit_code"], 255);
}

}  // namespace
}  // namespace keno
