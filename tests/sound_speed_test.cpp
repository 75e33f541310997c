// Slower, Faster and Sound from the main menu: the speed over many presses, up to its ceiling
// and down to full speed, the tick each choice plays, the bar at full speed, the sound switch
// and its help text.
#include <gtest/gtest.h>

#include "menus/sound_and_speed.h"
#include "scenario.h"

namespace keno {
namespace {

using test::GameRun;
using test::MainLabel;
using test::PlayScript;
using test::Sound;

const std::vector<Sound> kAck = {{650, 1}};
const std::string kToMainMenu = "key x\nkey 1\n";

std::vector<std::string> Repeat(const std::string& line, int n) { return std::vector<std::string>(n, line); }

template <typename T>
std::vector<T> Then(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct SpeedCase {
    const char* name;
    std::vector<std::string> presses;
    std::vector<int> speeds;  // after each press
};

void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }

class SpeedSteps : public testing::TestWithParam<SpeedCase> {};

// A state after each press gives the speed it left; each press plays the tick and nothing else.
TEST_P(SpeedSteps, EachPressStepsTheSpeedAndTicks) {
    const SpeedCase& c = GetParam();
    ASSERT_EQ(c.presses.size(), c.speeds.size());
    test::TempDir dir;
    std::string script = kToMainMenu;
    for (std::size_t i = 0; i < c.presses.size(); ++i)
        script += c.presses[i] + "\nstate " + (dir / ("s" + std::to_string(i) + ".json")).string() + "\n";
    const GameRun run = PlayScript(script, test::SetupWith({1}), dir);
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
        const nlohmann::json s = nlohmann::json::parse(test::ReadFile(dir / ("s" + std::to_string(i) + ".json")));
        EXPECT_EQ(s["speed"], c.speeds[i]) << "after press " << i + 1;
    }
    // One tick per press: the entries after the bet key alternate input, tick.
    const int bet_key = test::InputIndex(run.trace, "key 1");
    ASSERT_EQ(run.trace.size(), bet_key + 1 + 2 * c.presses.size());
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
        EXPECT_EQ(run.trace[bet_key + 1 + 2 * i]["input"], c.presses[i]);
        EXPECT_EQ(test::SoundsFrom(run.trace, bet_key + 1 + 2 * i), kAck) << "press " << i + 1;
    }
    EXPECT_EQ(test::CheckToneChain(run.trace, bet_key), "");
    EXPECT_EQ(run.Text(MainLabel(kFasterBox)), "Faster");  // the bar is not shown again in between
}

// The steps from 2 up: times 3 / 2, to the nearest, halves to even, up to the ceiling.
const std::vector<int> kUp = {3,   4,   6,    9,    14,   21,   32,   48,   72,   108,       162,       243,
                              364, 546, 819,  1228, 1842, 2763, 4144, 6216, 9324, kMaxSpeed, kMaxSpeed};

std::vector<int> Up(int n) { return std::vector<int>(kUp.begin(), kUp.begin() + n); }

INSTANTIATE_TEST_SUITE_P(
    Presses, SpeedSteps,
    testing::Values(
        SpeedCase{"SlowerUpToTheCeilingAndStaysThere", Repeat("key <", 23), Up(23)},
        SpeedCase{"SlowerTwiceIsFourNotFive", Repeat("key <", 2), {3, 4}},
        SpeedCase{"SlowerNineTimes", Repeat("key <", 9), Up(9)},
        SpeedCase{"FasterDownToOneAndStaysThere", Then(Repeat("key <", 8), Repeat("key >", 11)),
                  {3, 4, 6, 9, 14, 21, 32, 48, 32, 21, 14, 9, 6, 4, 3, 2, 1, 1, 1}},
        SpeedCase{"FasterFromTheCeiling", Then<std::string>(Repeat("key <", 22), {"key >", "key <"}),
                  Then<int>(Up(22), {7281, kMaxSpeed})},
        SpeedCase{"SlowerFromOneIsTwo", {"key >", "key <", "key <"}, {1, 2, 3}},
        SpeedCase{"BoxesFiveAndSix", {"click 360 440", "click 417 431", "click 438 457", "click 497 440"}, {3, 4, 3, 2}},
        SpeedCase{"BoxSixAtFullSpeed", {"click 440 440", "click 440 440", "click 360 440"}, {1, 1, 2}}),
    [](const testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST(Speed, AtFullSpeedTheEmptyBoxSixStillTicksAndKeepsTheSpeed) {
    // Sound returns, so the bar is shown at speed 1 without "Faster"; box 6 and ">" still work.
    const GameRun run = PlayScript(kToMainMenu + "key >\nkey T\nkey T\nclick 460 440\nkey >\n", test::SetupWith({1}));
    EXPECT_EQ(run.Text(MainLabel(kFasterBox)), "      ");
    EXPECT_EQ(test::SoundsAfter(run, "click 460 440"), kAck);
    EXPECT_EQ(test::SoundsAfter(run, "key >"), kAck);
    EXPECT_EQ(run.state["speed"], 1);
}

TEST(Speed, AGameAtTheCeilingPlaysToItsEnd) {
    // The slowest game: every tone is a length the speaker takes.
    test::RandomModel random;
    const std::vector<std::string> slower = Repeat("key <", 22);
    std::string script = kToMainMenu;
    for (const std::string& s : slower) script += s + "\n";
    const int64_t start_us = 22 * test::ToneMicros(1);
    const std::vector<int> draw = test::ModelDraw(random, test::TimerAt(kNoonHundredths, start_us));
    const std::vector<int> picks = test::PicksWithHits(draw, 1, 1);  // pays 3, slowly
    const GameRun run = PlayScript(script + "key S\nkey Q\n", test::SetupWith(picks));
    EXPECT_EQ(run.state["ended"], "quit");
    EXPECT_EQ(run.state["speed"], kMaxSpeed);
    EXPECT_EQ(run.state["credits"], 202);
    const int start = test::InputIndex(run.trace, "key S");
    ASSERT_EQ(run.trace[start]["t_us"], start_us);
    EXPECT_EQ(test::SoundsFrom(run.trace, start), test::GameSounds(1, kMaxSpeed, false, draw, picks, 3));
    EXPECT_EQ(test::CheckToneChain(run.trace, start), "");
}

struct Line {
    int row, column;
    std::string text;
};

TEST(Sound, SwitchesOffWithTheSpeedHelpAndBackOn) {
    test::TempDir dir;
    const std::string off = (dir / "off.json").string();
    const GameRun run = PlayScript(kToMainMenu + "key T\nstate " + off + "\nkey t\n", test::SetupWith({1, 2, 3}), dir);
    GameRun after_off;
    after_off.state = nlohmann::json::parse(test::ReadFile(off));
    EXPECT_EQ(after_off.state["sound_off"], -1);
    EXPECT_EQ(after_off.Text(kSoundStateField), ": OFF :");
    EXPECT_EQ(after_off.Ink(kSoundStateField), "fffffff");
    const Line help[] = {{4, 23, "Point and Click! on Box to adj speed."},
                         {5, 23, std::string(37, ' ')},
                         {6, 28, "Note: If at full speed, the"},
                         {7, 25, "Faster option will not be printed"},
                         {8, 25, "due to not being a valid option."}};
    for (const Line& l : help) {
        const int n = static_cast<int>(l.text.size());
        EXPECT_EQ(after_off.Text(l.row, l.column, n), l.text) << "row " << l.row;
        EXPECT_EQ(after_off.Ink(l.row, l.column, n), std::string(n, 'c')) << "row " << l.row;
    }
    for (int row : {2, 3, 9, 10})
        EXPECT_EQ(after_off.Text(AtRow(kTopBoxLine, row)), std::string(41, ' ')) << "row " << row;
    EXPECT_EQ(after_off.Text(MainLabel(kEraseBox)), "Erase ");  // the bar shown again

    EXPECT_EQ(run.state["sound_off"], 0);
    EXPECT_EQ(run.Text(kSoundStateField), ": ON  :");
    EXPECT_EQ(test::SoundsAfter(run, "key T"), kAck);
    EXPECT_EQ(test::SoundsAfter(run, "key t"), kAck);
    EXPECT_EQ(run.Text(4, 23, 37), "Point and Click! on Box to adj speed.");  // until the table comes back
}

TEST(Sound, TheHelpStaysUntilThePayTableIsShownAgain) {
    const GameRun run = PlayScript(kToMainMenu + "key T\nkey B\nkey 2\n", test::SetupWith({1, 2, 3}));
    EXPECT_EQ(run.Text(AtRow(kTopBoxLine, 5)), "      2 out of 3           4             ");
    EXPECT_EQ(run.Text(AtRow(kTopBoxLine, 4)), std::string(41, ' '));
    EXPECT_EQ(run.Text(kSoundStateField), ": OFF :");
}

}  // namespace
}  // namespace keno
