// The main menu and the bet menu: how each bar looks, and what every key and every click
// does, box edges, gaps and the rows just outside the boxes included.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "scenario.h"

namespace keno {
namespace {

using test::BetLabel;
using test::GameRun;
using test::MainLabel;
using test::PickLabel;
using test::PlayScript;
using test::Sound;
using test::SoundsAfter;

const Sound kBeep{0, 0};
const Sound kAck{650, 1};  // Sound, Slower and Faster

// A picks file, so that a game started from the menu has something to hit.
test::RunSetup ThreePicks() { return test::SetupWith({5, 17, 80}); }

// Row 56 of the bar from column 5 to 75: its text, yellow but for the red hot keys.
void ExpectBar(const GameRun& run, const std::string& text, const std::vector<int>& hot_keys) {
    std::string ink(71, 'e');
    for (int column : hot_keys) ink[column - 5] = '4';
    EXPECT_EQ(run.Text(kLabelRow, 5, 71), text);
    EXPECT_EQ(run.Ink(kLabelRow, 5, 71), ink);
}

// How many pixels of the label row 56 (y 440 to 447) in columns c0 to c1 have a colour.
int LabelPixels(const GameRun& run, int c0, int c1, int color) {
    int n = 0;
    for (int y = 440; y <= 447; ++y)
        for (int x = 8 * (c0 - 1); x < 8 * c1; ++x) n += run.Pixel(x, y) == color;
    return n;
}

TEST(MainMenuBar, ShowsSevenBlueBoxesWithLabelsAndRedHotKeys) {
    const GameRun run = PlayScript("key x\nkey 1\n", ThreePicks());
    ExpectBar(run, "│ Erase │ │ Start │ │  Bet  │ │TSound │ │<Slower│ │>Faster│ │  Quit   │",
              {7, 17, 28, 36, 46, 56, 68});
    EXPECT_EQ(run.Text(kSoundStateField), ": ON  :");
    EXPECT_EQ(run.Ink(kSoundStateField), "fffffff");
    for (int box = 1; box <= 7; ++box) EXPECT_EQ(test::MenuColor(run, box), 1) << "box " << box;
    EXPECT_EQ(run.state["ended"], "script");
}

TEST(MainMenuBar, AtFullSpeedBoxSixIsEmptyAndBlue) {
    // ">" makes the speed 1; Sound returns, so the bar is shown again at that speed.
    const GameRun run = PlayScript("key x\nkey 1\nkey >\nkey T\n", ThreePicks());
    EXPECT_EQ(run.state["speed"], 1);
    EXPECT_EQ(run.Text(MainLabel(kFasterBox)), "      ");
    EXPECT_EQ(run.Text(MainLabel(kSlowerBox)), "Slower");
    EXPECT_EQ(run.Text(kSoundStateField), ": OFF :");
    // Box 6 (columns 56 to 62) holds no letter at all: neither ">" nor "Faster".
    EXPECT_EQ(LabelPixels(run, 56, 62, 1), 7 * 64);
    EXPECT_EQ(test::MenuColor(run, 6), 1);
    // Box 5 still shows its red "<" and its yellow label.
    EXPECT_GT(LabelPixels(run, 46, 46, 4), 0);
    EXPECT_GT(LabelPixels(run, 47, 52, 14), 0);
}

// What a choice did, seen from outside.
std::string Observed(const GameRun& run, const std::string& input) {
    if (run.state["ended"] == "quit") return "Quit";
    const std::vector<Sound> sounds = SoundsAfter(run, input);
    if (run.Text(PickLabel(kHelpBox)) == " HELP") return "Erase";
    if (run.state["draws"][0] != 0) return "Start";
    if (run.Text(BetLabel(1)) == "Bet 1") return "Bet";
    if (run.state["sound_off"] != 0) return "Sound";
    if (sounds == std::vector<Sound>{kBeep}) return "Beep";
    if (sounds == std::vector<Sound>{kAck}) return run.state["speed"] == 2 ? "Slower" : "Faster";
    if (sounds.empty() && run.Text(MainLabel(kFasterBox)) == "      " && run.Text(MainLabel(kEraseBox)) == "Erase ")
        return "Nothing";
    return "unclear";
}

struct ChoiceCase {
    const char* name;
    std::string input;
    std::string choice;
};

std::string CaseName(const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; }
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << "'" << c.input << "' -> " << c.choice; }

// What a click at each x of the bar's middle row (y 440) chooses.
using ColumnChoice = std::pair<int, const char*>;

void AddClicksAcross(std::vector<ChoiceCase>& cases, std::span<const ColumnChoice> columns) {
    static std::deque<std::string> names;  // the cases keep pointers to these
    for (auto [x, choice] : columns) {
        names.push_back("ClickX" + std::to_string(x));
        cases.push_back({names.back().c_str(), "click " + std::to_string(x) + " 440", choice});
    }
}

class MainMenuChoice : public testing::TestWithParam<ChoiceCase> {};

// Before the input, ">" makes the speed 1 while the bar still shows "Faster": a choice that
// returns shows the bar again without it, one that waits again leaves it.
TEST_P(MainMenuChoice, DoesWhatTheBoxOrKeySays) {
    const ChoiceCase& c = GetParam();
    const GameRun run = PlayScript("key x\nkey 1\nkey >\n" + c.input + "\n", ThreePicks());
    EXPECT_EQ(Observed(run, c.input), c.choice);
    if (c.choice == "Beep" || c.choice == "Slower" || c.choice == "Faster") {
        EXPECT_EQ(run.Text(MainLabel(kFasterBox)), "Faster") << "the bar was shown again";
        EXPECT_EQ(run.state["ended"], "script");
    }
    if (c.choice == "Quit") {
        EXPECT_EQ(run.state["exit_code"], 0);
        EXPECT_TRUE(SoundsAfter(run, c.input).empty());
    }
}

std::vector<ChoiceCase> MainMenuCases() {
    std::vector<ChoiceCase> cases = {
        {"KeyE", "key E", "Erase"},       {"KeyLowerE", "key e", "Erase"},  {"KeyS", "key S", "Start"},
        {"KeyLowerS", "key s", "Start"},  {"KeyB", "key B", "Bet"},         {"KeyLowerB", "key b", "Bet"},
        {"KeyT", "key T", "Sound"},       {"KeyLowerT", "key t", "Sound"},  {"KeyLess", "key <", "Slower"},
        {"KeyGreater", "key >", "Faster"}, {"KeyQ", "key Q", "Quit"},       {"KeyLowerQ", "key q", "Quit"},
        {"KeyEsc", "key Esc", "Quit"},    {"KeyComma", "key ,", "Beep"},    {"KeyPeriod", "key .", "Beep"},
        {"KeyDigit", "key 1", "Beep"},    {"KeyX", "key x", "Beep"},        {"KeyEnter", "key Enter", "Beep"},
        {"KeySpace", "key Space", "Beep"}, {"KeyF1", "key F1", "Beep"},     {"KeyEnd", "key End", "Beep"},
        // Rows: only 431 to 457 choose; 430 and 458 return with no choice, wherever x is.
        {"Row429", "click 60 429", "Beep"}, {"Row430", "click 60 430", "Nothing"},
        {"Row431", "click 60 431", "Erase"}, {"Row457", "click 60 457", "Erase"},
        {"Row458", "click 60 458", "Nothing"}, {"Row459", "click 60 459", "Beep"},
        {"Row430OnSound", "click 300 430", "Nothing"}, {"Row458LeftOfBoxes", "click 5 458", "Nothing"},
        {"RightButton", "click 60 440 2", "Erase"},
    };
    // Box edges and the gaps between the boxes, at y 440.
    const ColumnChoice columns[] = {
        {0, "Beep"},      {37, "Beep"},    {38, "Erase"},  {96, "Erase"},   {97, "Beep"},    {117, "Beep"},
        {118, "Start"},   {176, "Start"},  {177, "Beep"},  {197, "Beep"},   {198, "Bet"},    {257, "Bet"},
        {258, "Beep"},    {277, "Beep"},   {278, "Sound"}, {337, "Sound"},  {338, "Beep"},   {357, "Beep"},
        {358, "Slower"},  {417, "Slower"}, {418, "Beep"},  {437, "Beep"},   {438, "Faster"}, {497, "Faster"},
        {498, "Beep"},    {517, "Beep"},   {518, "Quit"},  {593, "Quit"},   {594, "Beep"},   {639, "Beep"},
    };
    AddClicksAcross(cases, columns);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Inputs, MainMenuChoice, testing::ValuesIn(MainMenuCases()), CaseName);

TEST(MainMenu, WrongInputBeepsEachTimeAndKeepsWaiting) {
    const GameRun run = PlayScript("key x\nkey 1\nkey 9\nclick 100 440\nclick 60 470\nkey E\n", ThreePicks());
    for (const char* input : {"key 9", "click 100 440", "click 60 470"})
        EXPECT_EQ(SoundsAfter(run, input), std::vector<Sound>{kBeep}) << input;
    EXPECT_EQ(run.Text(PickLabel(kHelpBox)), " HELP");  // still the same wait, which then took E
}

TEST(MainMenu, WithoutAMouseClicksDoNothingAndKeysChoose) {
    for (const MouseSetup mouse : {MouseSetup{false, false, 0}, MouseSetup{true, false, 0}}) {
        test::RunSetup setup = ThreePicks();
        setup.platform.mouse = mouse;
        const GameRun run = PlayScript("key x\nclick 60 440\nkey 2\nclick 60 440\nclick 520 440\nkey e\n", setup);
        EXPECT_EQ(run.state["bet"], 2) << "installed " << mouse.installed;
        EXPECT_EQ(run.Text(PickLabel(kHelpBox)), " HELP") << "installed " << mouse.installed;
        for (const nlohmann::json& e : run.trace) EXPECT_FALSE(e.contains("beep") || e.contains("tone")) << e.dump();
    }
    // Without a driver nothing even reports where the pointer is.
    test::RunSetup setup = ThreePicks();
    setup.platform.mouse = {false, false, 0};
    EXPECT_EQ(PlayScript("key x\nkey 1\nclick 60 440\n", setup).state["click_x"], 0);
}

TEST(MainMenu, QuitEndsTheProgramWithoutResettingTheMouseAgain) {
    const GameRun run = PlayScript("key x\nkey 1\nkey Q\nkey E\n", ThreePicks());
    EXPECT_EQ(run.state["ended"], "quit");
    EXPECT_EQ(run.trace.back()["input"], "key Q");  // nothing was read after it
    EXPECT_EQ(run.state["mouse_ax"], 4);            // the wait's last driver call put the cursor back
}

TEST(MainMenu, BetChoiceOpensTheBetBarOverTheMainBar) {
    const GameRun run = PlayScript("key x\nkey 1\nkey B\n", ThreePicks());
    for (int box = 1; box <= 4; ++box) {
        EXPECT_EQ(run.Text(BetLabel(box)), "Bet " + std::to_string(box));
        EXPECT_EQ(run.Ink(BetLabel(box)), "eeee4");
    }
    EXPECT_EQ(run.Text(MainLabel(kSlowerBox)), "      ");
    EXPECT_EQ(run.Text(MainLabel(kFasterBox)), "      ");
    EXPECT_EQ(run.Text(kSoundStateField), "       ");
    EXPECT_EQ(run.Text(BetLabel(kQuitBox)), "  Quit");
    const int colors[] = {1, 1, 1, 1, 9, 9, 1};
    for (int box = 1; box <= 7; ++box) EXPECT_EQ(test::MenuColor(run, box), colors[box - 1]) << box;
    // The main menu's red letters beside the labels: boxes 5 and 6 change colour, so their
    // fills spread and cover "<" and ">"; box 4 is blue already, so its fill of blue changes
    // nothing, spreads nowhere and leaves the red "T" standing.
    EXPECT_EQ(LabelPixels(run, 46, 46, 4), 0);
    EXPECT_EQ(LabelPixels(run, 56, 56, 4), 0);
    EXPECT_GT(LabelPixels(run, 36, 36, 4), 0);
}

TEST(BetMenuBar, AtStartUpIsShownInTheEmptyFrame) {
    const GameRun run = PlayScript("key x\n", ThreePicks());
    ExpectBar(run, "│ Bet 1 │ │ Bet 2 │ │ Bet 3 │ │ Bet 4 │ │       │ │       │ │   Quit  │", {11, 21, 31, 41, 69});
    const int colors[] = {1, 1, 1, 1, 9, 9, 1};
    for (int box = 1; box <= 7; ++box) EXPECT_EQ(test::MenuColor(run, box), colors[box - 1]) << box;
    EXPECT_EQ(run.state["bet"], 0);
}

// What the bet menu did: quit, beeped and kept waiting, or returned with a bet (the main
// menu's bar then stands).
std::string ObservedBet(const GameRun& run, const std::string& input) {
    if (run.state["ended"] == "quit") return "Quit";
    if (SoundsAfter(run, input) == std::vector<Sound>{kBeep} && run.Text(BetLabel(1)) == "Bet 1") return "Beep";
    if (run.Text(MainLabel(kEraseBox)) == "Erase " && SoundsAfter(run, input).empty())
        return "Bet" + std::to_string(run.state["bet"].get<int>());
    return "unclear";
}

class BetMenuChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(BetMenuChoice, DoesWhatTheBoxOrKeySays) {
    const ChoiceCase& c = GetParam();
    const GameRun run = PlayScript("key x\n" + c.input + "\n", ThreePicks());
    EXPECT_EQ(ObservedBet(run, c.input), c.choice);
    if (c.choice == "Quit") {
        EXPECT_EQ(run.state["mouse_ax"], -1) << "the mouse driver is reset before the end";
        EXPECT_EQ(run.state["mouse_bx"], 2);
    }
    if (c.choice.starts_with("Bet")) {
        const std::string bet = c.choice.substr(3);
        EXPECT_EQ(run.Text(kBetField), " " + bet + " ");
        EXPECT_EQ(run.Ink(kBetField), "fff");
        EXPECT_EQ(run.Text(kHitsField, 3), " 0 ");
        EXPECT_EQ(run.Ink(kHitsField, 3), "ccc");
        // The pay table of the three picks at the new bet.
        EXPECT_EQ(run.Text(AtRow(kTopBoxLine, 5)), "      2 out of 3        " + std::string(3, ' ') +
                                           std::to_string(2 * std::stoi(bet)) + std::string(13, ' '));
    }
}

std::vector<ChoiceCase> BetMenuCases() {
    std::vector<ChoiceCase> cases = {
        {"Key1", "key 1", "Bet1"},        {"Key2", "key 2", "Bet2"},         {"Key3", "key 3", "Bet3"},
        {"Key4", "key 4", "Bet4"},        {"KeyQ", "key Q", "Quit"},         {"KeyLowerQ", "key q", "Quit"},
        {"KeyEsc", "key Esc", "Quit"},    {"Key5", "key 5", "Beep"},         {"Key0", "key 0", "Beep"},
        {"KeyE", "key E", "Beep"},        {"KeyLowerB", "key b", "Beep"},    {"KeyEnter", "key Enter", "Beep"},
        {"KeyF4", "key F4", "Beep"},      {"KeyLess", "key <", "Beep"},
        {"Row429", "click 60 429", "Beep"}, {"Row430", "click 60 430", "Bet0"},
        {"Row431", "click 60 431", "Bet1"}, {"Row457", "click 300 457", "Bet4"},
        {"Row458", "click 400 458", "Bet0"}, {"Row459", "click 60 459", "Beep"},
    };
    const ColumnChoice columns[] = {
        {0, "Beep"},     {37, "Beep"},    {38, "Bet1"},  {96, "Bet1"},  {97, "Beep"},  {117, "Beep"},
        {118, "Bet2"},   {176, "Bet2"},   {177, "Beep"}, {197, "Beep"}, {198, "Bet3"}, {257, "Bet3"},
        {258, "Beep"},   {277, "Beep"},   {278, "Bet4"}, {337, "Bet4"}, {338, "Beep"}, {357, "Beep"},
        {358, "Beep"},   {417, "Beep"},   {418, "Beep"}, {437, "Beep"}, {438, "Beep"}, {497, "Beep"},
        {498, "Beep"},   {517, "Beep"},   {518, "Quit"}, {593, "Quit"}, {594, "Beep"}, {639, "Beep"},
    };
    AddClicksAcross(cases, columns);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Inputs, BetMenuChoice, testing::ValuesIn(BetMenuCases()), CaseName);

TEST(BetMenu, RowFourThirtyAtStartUpLeavesTheBetZeroOnTheField) {
    const GameRun run = PlayScript("key x\nclick 60 430\n", ThreePicks());
    EXPECT_EQ(run.state["bet"], 0);
    EXPECT_EQ(run.Text(kBetField), " 0 ");
    EXPECT_EQ(run.Text(AtRow(kTopBoxLine, 6)).substr(26, 3), " 0 ");  // the pay table at bet 0
}

TEST(BetMenu, ChoosingTheSameBetAgainClearsTheHitsAndShowsTheTable) {
    // A game with one hit among 10 picks leaves the hit on the field; bet 2 again resets it.
    test::RandomModel random;
    const std::vector<int> draw = test::ModelDraw(random, test::TimerAt(kNoonHundredths, 0));
    std::vector<int> picks = {draw[0]};
    for (int n = 1; picks.size() < 10; ++n)
        if (std::find(draw.begin(), draw.end(), n) == draw.end()) picks.push_back(n);
    test::TempDir dir;
    const GameRun run = PlayScript("key x\nkey 2\nkey S\nstate " + (dir / "game.json").string() + "\nkey B\nkey 2\n",
                                   test::SetupWith(picks), dir);
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(dir / "game.json"))["hits"], 1);
    EXPECT_EQ(run.state["bet"], 2);
    EXPECT_EQ(run.state["hits"], 0);
    EXPECT_EQ(run.Text(kHitsField, 3), " 0 ");
    EXPECT_EQ(run.Text(AtRow(kTopBoxLine, 9), 17), "     10 out of 10");
    EXPECT_EQ(run.Text({9, kPayAmountColumn, 7}), " 20000 ");
    EXPECT_EQ(run.Text(MainLabel(kEraseBox)), "Erase ");
}

TEST(BetMenu, WrongInputBeepsEachTimeAndKeepsWaiting) {
    const GameRun run = PlayScript("key x\nkey 7\nclick 400 440\nclick 60 420\nkey 3\n", ThreePicks());
    for (const char* input : {"key 7", "click 400 440", "click 60 420"})
        EXPECT_EQ(SoundsAfter(run, input), std::vector<Sound>{kBeep}) << input;
    EXPECT_EQ(run.state["bet"], 3);
}

}  // namespace
}  // namespace keno
