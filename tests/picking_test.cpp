// Picking numbers after Erase: by mouse (cells, END, HELP, the empty boxes, clicks off the
// board and between its halves), by keyboard (typed numbers, wrong numbers, text), a mix of
// both, and the saved picks file afterwards.
#include <gtest/gtest.h>

#include <map>

#include "scenario.h"

namespace keno {
namespace {

using test::GameRun;
using test::MainLabel;
using test::PickLabel;
using test::PlayScript;
using test::Sound;

// Plays scripts of key and click lines through PlayScript, then judges the page, the trace, the
// state and the bytes of DUDE10.DAT. kToPicking brings the game to an open picking and Script
// appends the case's own lines, so a script that stops early leaves the picking open. Mouse cases
// match each click with the sounds that follow it in the trace; keyboard cases count the beeps of
// the whole run. In both, the file is the witness: it must hold the old picks while the picking is
// open and the new ones once it is over.
const std::vector<Sound> kOutsideSignal = {{1200, 3}, {400, 3}, {1200, 3}, {400, 3}};
const std::vector<Sound> kBeep = {{0, 0}};
// Differ from the picks made in the cases, so the file shows whether a picking has saved yet.
// SetupWith puts them in place before the run.
const std::vector<int> kSavedPicks = {5, 17, 80};

// Start-up with three saved picks, bet 1, then Erase.
const std::string kToPicking = "key x\nkey 1\nkey E\n";

// The returned text serves twice: as a line of the script and as the key by which InputIndex finds
// the click in the trace, so both must come from the same string.
std::string Click(test::Pixel p) { return "click " + std::to_string(p.x) + " " + std::to_string(p.y); }
std::string ClickCell(int n) { return Click(test::CellPoint(n)); }

// The inputs of a script, with their order among equal lines, for finding them in the trace.
struct Input {
    std::string line;
    // Counts from 0: the first of several equal lines has 0, the second 1.
    int nth;
};

// Clicking one cell twice gives two equal lines, which the text alone cannot tell apart in the
// trace. The map starts each new line at 0, so two clicks on cell 12 become {line, 0} and {line,
// 1}, while a different line between them starts its own count.
std::vector<Input> Numbered(const std::vector<std::string>& lines) {
    std::map<std::string, int> seen;
    std::vector<Input> inputs;
    for (const std::string& l : lines) inputs.push_back({l, seen[l]++});
    return inputs;
}

// The result always begins with kToPicking exactly; the mouse test relies on this when it cuts
// that prefix off by its length.
std::string Script(const std::vector<std::string>& lines) {
    std::string script = kToPicking;
    for (const std::string& l : lines) script += l + "\n";
    return script;
}

// The main menu's labels are blank or replaced while a picking is open, so the return of the Erase
// label marks its end. The trailing space belongs to the six characters of the label.
bool PickingOver(const GameRun& run) { return run.Text(MainLabel(kEraseBox)) == "Erase "; }

// Checks all 80 cells, so a cell marked by mistake fails as well as one left unmarked. A number
// picked twice still marks one cell, which is why the callers compare the list of picks
// separately.
void ExpectBoardShows(const GameRun& run, const std::vector<int>& picks) {
    for (int n = 1; n <= 80; ++n) {
        const bool picked = std::find(picks.begin(), picks.end(), n) != picks.end();
        EXPECT_EQ(test::CellColor(run, n), picked ? 7 : 1) << "cell " << n;
    }
}

struct Line {
    int row, column;
    std::string text;
};

// Help lines stand in light red; the other rows of the top box are blank.
void ExpectHelp(const GameRun& run, const std::vector<Line>& lines) {
    // Indexed by the row number itself, so 11 entries cover rows 0 to 10 and a help line must not
    // stand below row 10.
    std::vector<bool> used(11);
    for (const Line& l : lines) {
        const int n = static_cast<int>(l.text.size());
        EXPECT_EQ(run.Text(l.row, l.column, n), l.text);
        EXPECT_EQ(run.Ink(l.row, l.column, n), std::string(n, 'c')) << "row " << l.row;
        used[l.row] = true;
    }
    // Without this pass, remains of a pay table or of the other help text between the expected
    // lines would go unnoticed.
    for (int row = 2; row <= 10; ++row) {
        if (used[row]) continue;
        EXPECT_EQ(run.Text(AtRow(kTopBoxLine, row)), std::string(41, ' ')) << "row " << row;
    }
}

// The mouse and keyboard texts share only the line on row 3. The other rows tell which way of
// entry is active, so a test that expects one help also rules out the other.
void ExpectMouseHelp(const GameRun& run) {
    ExpectHelp(run, {{3, 31, "Pick 1 to 10 Numbers!"},
                     {5, 24, "Point and Click! on number to mark."},
                     {6, 27, "After you pick your numbers,"},
                     {7, 28, "Click! on END to quit pick."},
                     {9, 27, "Hit any key to use keyboard."}});
}

void ExpectKeyHelp(const GameRun& run) {
    ExpectHelp(run, {{3, 31, "Pick 1 to 10 Numbers!"},
                     {5, 24, "Pick a number(1-80) and Hit(enter)"},
                     {6, 24, "Check UPRleft corner of screen for"},
                     {7, 24, "number picked before you Hit(enter)"},
                     {9, 23, "Hit (enter), no number picked to end."}});
}

// The script ends right after Erase, so everything here is the state of a picking that still waits
// for its first input.
TEST(Picking, EraseClearsTheBoardAndShowsTheHelpAndTwoBoxes) {
    const GameRun run = PlayScript(kToPicking, test::SetupWith(kSavedPicks));
    ExpectBoardShows(run, {});
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(test::SlotColor(run, k), 11) << "slot " << k;
    EXPECT_EQ(run.Text(PickLabel(kHelpBox)), " HELP");
    EXPECT_EQ(run.Text(PickLabel(kEndBox)), "  END ");
    EXPECT_EQ(run.Ink(PickLabel(kHelpBox)), "eeeee");
    EXPECT_EQ(run.Ink(PickLabel(kEndBox)), "eeeeee");
    for (int box = kStartBox; box <= kFasterBox; ++box) EXPECT_EQ(run.Text(MainLabel(box)), "      ") << box;
    // Boxes 2 to 6 are black inside, the main menu's red letters beside the labels too.
    for (int box = 2; box <= 6; ++box) {
        // Scans 8 rows of 56 pixels in each box, for box 2 x from 120 to 175. Text alone would
        // miss coloured pixels beside the characters. ASSERT stops at the first wrong pixel
        // instead of reporting hundreds.
        for (int y = 440; y <= 447; ++y) {
            for (int x = 80 * box - 40; x <= 80 * box + 15; ++x) ASSERT_EQ(run.Pixel(x, y), 0) << x << "," << y;
        }
    }
    // Only the first and last boxes, which carry HELP and END, keep a colour. The array counts
    // from 0 and the boxes from 1, hence box - 1.
    const int colors[] = {1, 0, 0, 0, 0, 0, 1};
    for (int box = 1; box <= 7; ++box) EXPECT_EQ(test::MenuColor(run, box), colors[box - 1]) << box;
    ExpectMouseHelp(run);
    EXPECT_EQ(run.state["picks"], nlohmann::json(std::vector<int>(10, 0)));
    EXPECT_EQ(run.state["pick_count"], 0);
    EXPECT_EQ(run.state["cell_color"], 7);
    // The count field keeps the old count until the first pick; the file is not touched yet.
    EXPECT_EQ(run.Text(kPickCountField, 3), " 3 ");
    // The run stopped because the script ran out, not because Erase or the wait for a click ended
    // the game.
    EXPECT_EQ(run.state["ended"], "script");
}

// One click of a picking and what it must do: pick a number, play the outside signal,
// reprint the help and play the signal, or end the picking.
constexpr int kSignal = -1, kHelp = -2, kEnd = -3;

struct ClickStep {
    std::string line;
    int effect;  // a number 1..80 picked, or kSignal, kHelp, kEnd
};

// The steps run in order within one picking. A step with kEnd must be the last one, because the
// test works out anew after each step whether the picking is over.
struct MouseCase {
    const char* name;
    std::vector<ClickStep> steps;
    bool sound_off = false;
};

void PrintTo(const MouseCase& c, std::ostream* out) { *out << c.name; }

class MousePicking : public testing::TestWithParam<MouseCase> {};

// Keeps a small model beside the game: each step adds a pick, expects the signal or ends the
// picking, and the model's picks are compared with state, board, count field and file after the
// loop. Sounds are checked inside the loop, so a failure names the click that caused it.
TEST_P(MousePicking, EachClickPicksSignalsOrEnds) {
    const MouseCase& c = GetParam();
    std::vector<std::string> lines;
    for (const ClickStep& s : c.steps) lines.push_back(s.line);
    std::string script = Script(lines);
    // Swaps the opening for one with the sound switch before Erase, since T must be pressed in the
    // main menu. The click lines after the prefix stay as they were and are still found in the
    // trace.
    if (c.sound_off) script = "key x\nkey 1\nkey T\nkey E\n" + script.substr(kToPicking.size());
    test::TempDir dir;
    const GameRun run = PlayScript(script, test::SetupWith(kSavedPicks), dir);

    std::vector<int> picks;
    bool ended = false;
    const std::vector<Input> inputs = Numbered(lines);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const int at = test::InputIndex(run.trace, inputs[i].line, inputs[i].nth);
        // A click that the game never took would otherwise give a wrong index into the trace, so
        // the test stops here.
        ASSERT_GE(at, 0) << inputs[i].line << " was never taken";
        // Holds only what sounded in answer to this click: in a case with three outside clicks in
        // a row, each one must match a single signal.
        const std::vector<Sound> sounds = test::SoundsFrom(run.trace, at);
        const int effect = c.steps[i].effect;
        if (effect > 0) picks.push_back(effect);
        // Set anew at every step, so the last step decides. Ten picks end the picking without a
        // click on END, and a number clicked twice counts as two of the ten.
        ended = effect == kEnd || picks.size() == 10;
        // The HELP box gives the same four tones as a click outside. Picking a number and ending
        // must be silent.
        EXPECT_EQ(sounds, effect == kSignal || effect == kHelp ? kOutsideSignal : std::vector<Sound>{})
            << inputs[i].line;
    }
    EXPECT_EQ(test::PicksOf(run), picks);
    EXPECT_EQ(run.state["pick_count"], picks.size());
    ExpectBoardShows(run, picks);
    EXPECT_EQ(PickingOver(run), ended);
    // An open picking must not touch the file, so the three saved picks are expected until the
    // picking is over.
    EXPECT_EQ(test::ReadFile(dir / "DUDE10.DAT"), test::PicksFileBytes(ended ? picks : kSavedPicks));
    if (!picks.empty()) {
        // The field is four characters wide whatever the count: " 3" gets two spaces and " 10"
        // gets one. It is checked only after a pick, because the old count stands there until
        // then.
        EXPECT_EQ(run.Text(kPickCountField), " " + std::to_string(picks.size()) + (picks.size() < 10 ? "  " : " "));
        EXPECT_EQ(run.Ink(kPickCountField.row, kPickCountField.column + 1, 1), "e");
    }
}

// Has no step for END, as the tenth click must end the picking. The 33 appears twice, so ten picks
// mark only nine cells.
std::vector<ClickStep> TenCells() {
    std::vector<ClickStep> steps;
    for (int n : {80, 1, 40, 41, 33, 33, 72, 9, 16, 58}) steps.push_back({ClickCell(n), n});
    return steps;
}

// The edges stand in pairs, one pixel apart. Clicks end the picking from x 176 and on rows 431 to
// 457; x 175 and rows 430 and 458 only signal. On the board the number is ten times the rows above
// plus the column: (90, 124) is cell 1, while (91, 125) is one column right and one row down, so
// 12. The strip between the halves, with y 218 to 236 tried, belongs to no cell: y 217 still gives
// 31 and y 237 gives 41. BandEdges needs no END click, having ten picks.
INSTANTIATE_TEST_SUITE_P(
    Clicks, MousePicking,
    testing::Values(
        MouseCase{"CellsThenEnd", {{ClickCell(7), 7}, {ClickCell(64), 64}, {"click 520 440", kEnd}}},
        MouseCase{"EndBeforeAnyCell", {{"click 593 440", kEnd}}},
        MouseCase{"SameCellTwiceCountsTwice", {{ClickCell(12), 12}, {ClickCell(12), 12}, {"click 520 440", kEnd}}},
        MouseCase{"TenthPickEndsAtOnce", TenCells()},
        MouseCase{"EmptyBoxThreeEnds", {{ClickCell(3), 3}, {"click 200 440", kEnd}}},
        MouseCase{"EmptyBoxFiveEnds", {{"click 400 440", kEnd}}},
        MouseCase{"GapBeforeEndEnds", {{"click 510 440", kEnd}}},
        MouseCase{"X176Ends", {{"click 176 440", kEnd}}},
        MouseCase{"X639Ends", {{"click 639 440", kEnd}}},
        MouseCase{"Row431Ends", {{"click 520 431", kEnd}}},
        MouseCase{"Row457Ends", {{"click 300 457", kEnd}}},
        MouseCase{"Rows430And458AreOutside",
                  {{"click 520 430", kSignal}, {"click 520 458", kSignal}, {"click 300 470", kSignal}}},
        MouseCase{"X175AndEmptyBoxTwoAreOutside", {{"click 175 440", kSignal}, {"click 150 440", kSignal}}},
        MouseCase{"HelpBoxReprintsTheHelpAndSignals",
                  {{ClickCell(20), 20}, {"click 60 440", kHelp}, {"click 38 431", kHelp}, {"click 96 457", kHelp}}},
        MouseCase{"JustOffTheBoard",
                  {{"click 38 93", kSignal},
                   {"click 39 92", kSignal},
                   {"click 594 361", kSignal},
                   {"click 593 362", kSignal},
                   {"click 0 0", kSignal}}},
        MouseCase{"CornersOfTheBoard", {{"click 39 93", 1}, {"click 593 361", 80}, {"click 593 93", 10},
                                        {"click 39 361", 71}, {"click 520 440", kEnd}}},
        MouseCase{"BetweenTheHalvesPicksNothing",
                  {{"click 100 218", kSignal}, {"click 300 227", kSignal}, {"click 593 236", kSignal},
                   {"click 39 217", 31}, {"click 39 237", 41}, {"click 520 440", kEnd}}},
        MouseCase{"BandEdges", {{"click 90 124", 1}, {"click 91 125", 12}, {"click 146 155", 12},
                                {"click 147 156", 23}, {"click 201 189", 23}, {"click 202 190", 34},
                                {"click 258 270", 55}, {"click 482 333", 68}, {"click 483 334", 79},
                                {"click 538 301", 59}}},
        MouseCase{"SignalSoundsWithTheSoundOff", {{"click 300 20", kSignal}, {"click 100 227", kSignal}}, true}),
    [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

// The state line between the two clicks saves the page after the first pick, which the second pick
// then overwrites; the final run shows only the table for two.
TEST(Picking, EachPickShowsTheCountAndThePayTableForIt) {
    test::TempDir dir;
    const std::string one = (dir / "one.json").string();
    const GameRun run = PlayScript(Script({ClickCell(44), "state " + one, ClickCell(45), "click 520 440"}),
                                   test::SetupWith(kSavedPicks), dir);
    // Text reads the page from the state alone, so a saved snapshot can be examined through an
    // otherwise empty GameRun.
    GameRun after_one;
    after_one.state = nlohmann::json::parse(test::ReadFile(one));
    EXPECT_EQ(after_one.Text(kPickCountField, 3), " 1 ");
    EXPECT_EQ(after_one.Text(AtRow(kTopBoxLine, 6)), "      1 out of 1           3             ");
    // Row 6 holds the single line of this table. The others must be blank, which shows that the
    // first pick wiped the mouse help.
    for (int row : {2, 3, 4, 5, 7, 8, 9, 10})
        EXPECT_EQ(after_one.Text(AtRow(kTopBoxLine, row)), std::string(41, ' ')) << row;
    // After picking the top box keeps the table of the last pick; the bar is the main menu's.
    EXPECT_EQ(run.Text(AtRow(kTopBoxLine, 6)), "      2 out of 2           14            ");
    EXPECT_EQ(run.Ink(AtRow(kTopBoxLine, 6)), std::string(41, 'f'));
    EXPECT_EQ(run.Text(MainLabel(kEraseBox)), "Erase ");
}

// Reprinting the help must cost nothing: the pick already made and its count stay.
TEST(Picking, TheHelpBoxBringsTheHelpBackOverThePayTable) {
    const GameRun run = PlayScript(Script({ClickCell(20), "click 60 440"}), test::SetupWith(kSavedPicks));
    ExpectMouseHelp(run);
    EXPECT_EQ(test::PicksOf(run), std::vector<int>{20});
    EXPECT_EQ(run.Text(kPickCountField, 3), " 1 ");
}

// It is a pick that replaces the help with a pay table, so a picking ended at once leaves both the
// help and the old count on the page.
TEST(Picking, EndingWithoutPicksKeepsTheHelpInTheTopBox) {
    const GameRun run = PlayScript(Script({"click 520 440"}), test::SetupWith(kSavedPicks));
    ExpectMouseHelp(run);
    EXPECT_EQ(run.Text(kPickCountField, 3), " 3 ");  // never printed during this picking
}

TEST(Picking, WithoutPicksANewBetLeavesTheHelpStanding) {
    // The pay table of no picks shows nothing, so the top box keeps the help.
    const GameRun run = PlayScript(Script({"click 520 440", "key B", "key 4"}), test::SetupWith(kSavedPicks));
    EXPECT_EQ(run.state["bet"], 4);
    ExpectMouseHelp(run);
    EXPECT_EQ(run.Text(kBetField), " 4 ");
}

// Keyboard entry: a key switches to it; each number is typed and ended by Enter.
struct KeyCase {
    const char* name;
    std::vector<std::string> inputs;  // after Erase
    // As the game should store them: in the order entered, repeats included, fractions already
    // rounded.
    std::vector<int> picks;
    bool over;
    // Counted over the whole run, so beeps of the main menu after the picking belong in the number
    // too.
    int beeps;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class KeyboardPicking : public testing::TestWithParam<KeyCase> {};

// The rules of the entry lie in the table of cases; this body checks their outcome in the picks,
// the board, the beeps and the file, then the page according to whether the picking is over.
TEST_P(KeyboardPicking, TypedNumbersArePickedWrongOnesBeep) {
    const KeyCase& c = GetParam();
    test::TempDir dir;
    const GameRun run = PlayScript(Script(c.inputs), test::SetupWith(kSavedPicks), dir);
    EXPECT_EQ(test::PicksOf(run), c.picks);
    EXPECT_EQ(run.state["pick_count"], c.picks.size());
    ExpectBoardShows(run, c.picks);
    EXPECT_EQ(PickingOver(run), c.over);
    int beeps = 0;
    for (const nlohmann::json& e : run.trace) beeps += e.contains("beep");
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(test::ReadFile(dir / "DUDE10.DAT"), test::PicksFileBytes(c.over ? c.picks : kSavedPicks));
    if (c.over) {
        EXPECT_EQ(run.Text(kEntryLine), std::string(9, ' ')) << "the entry line is wiped";
    } else {
        // Only with no pick does the keyboard help still stand, since a pick puts its pay table
        // there. The HELP and END boxes must be gone in either case, as the mouse is not read
        // during typing.
        if (c.picks.empty()) ExpectKeyHelp(run);
        EXPECT_EQ(test::MenuColor(run, 1), 0);
        EXPECT_EQ(test::MenuColor(run, 7), 0);
        EXPECT_EQ(run.Text(PickLabel(kHelpBox)), "     ");
        EXPECT_EQ(run.Text(PickLabel(kEndBox)), "      ");
    }
}

// The lines that type a number and Enter.
std::vector<std::string> Typed(const std::vector<std::string>& numbers) {
    std::vector<std::string> lines;
    for (const std::string& n : numbers) {
        // An empty string stands for Enter alone, the way a player ends the entry.
        if (!n.empty()) lines.push_back("type " + n);
        lines.push_back("key Enter");
    }
    return lines;
}

// Takes the first list by value and returns the extended copy, so calls can be nested to join
// mouse clicks, the switching key and typed lines.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> ClickCells(const std::vector<int>& numbers) {
    std::vector<std::string> lines;
    for (int n : numbers) lines.push_back(ClickCell(n));
    return lines;
}

// The key that switches to typing is not part of the number. An empty line or 0 ends the picking
// only when there is a pick, made by mouse or keyboard; before that it asks again without a beep.
// Numbers outside 1 to 80 beep and are dropped, so 81, -5, 80, 0 gives two beeps and the pick 80.
// Halves go to the even neighbour: 7.5 becomes 8 but 12.5 becomes 12. EmptyLineFirstAsksAgain
// stops after its 7 with no ending line, so its picking stays open.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardPicking,
    testing::Values(
        KeyCase{"NumbersThenEmptyLine", Then({"key k"}, Typed({"12", "5", ""})), {12, 5}, true, 0},
        KeyCase{"ZeroAfterANumberEnds", Then({"key Space"}, Typed({"4", "0"})), {4}, true, 0},
        KeyCase{"AnExtendedKeySwitches", Then({"key F1"}, Typed({"60", ""})), {60}, true, 0},
        KeyCase{"EmptyLineFirstAsksAgain", Then({"key k"}, Typed({"", "", "7"})), {7}, false, 0},
        KeyCase{"ZeroFirstAsksAgain", Then({"key k"}, Typed({"0", "9", ""})), {9}, true, 0},
        KeyCase{"OutOfRangeBeepsAndAsksAgain", Then({"key k"}, Typed({"81", "-5", "80", "0"})), {80}, true, 2},
        KeyCase{"RangeEdges", Then({"key k"}, Typed({"1", "80", "81", "-1", ""})), {1, 80}, true, 2},
        KeyCase{"SameNumberTwice", Then({"key k"}, Typed({"7", "7", ""})), {7, 7}, true, 0},
        KeyCase{"FractionsRoundHalfToEven", Then({"key k"}, Typed({"7.5", "12.5", "3.4", ""})), {8, 12, 3}, true, 0},
        KeyCase{"TextIsRedoneFromStart", Then({"key k"}, Typed({"abc", "3", ""})), {3}, true, 0},
        KeyCase{"TenthNumberEndsAtOnce",
                Then({"key k"}, Typed({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})),
                {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, 0},
        // The click is held until the next status call: the main menu's wait, which beeps.
        KeyCase{"ClicksAreNotReadWhileTyping", Then({"key k", "type 2", ClickCell(40), "key Enter"}, Typed({""})),
                {2}, true, 1},
        // A key after mouse picks: they are kept and the entry goes on after them.
        KeyCase{"MouseThenKeys", Then(Then(ClickCells({5, 50, 75}), {"key k"}), Typed({"20", ""})),
                {5, 50, 75, 20}, true, 0},
        KeyCase{"MouseThenEmptyLineEndsAtOnce", Then(Then(ClickCells({33, 44}), {"key k"}), Typed({""})),
                {33, 44}, true, 0},
        KeyCase{"MouseThenKeysReachTen",
                Then(Then(ClickCells({1, 2, 3, 4, 5, 6, 7, 8}), {"key k"}), Typed({"79", "80"})),
                {1, 2, 3, 4, 5, 6, 7, 8, 79, 80}, true, 0},
        KeyCase{"MouseThenZeroEndsAtOnce", Then(Then(ClickCells({10}), {"key k"}), Typed({"0"})), {10}, true, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeyboardPicking, TheEntryLineIsAtTheTopLeft) {
    test::TempDir dir;
    const std::string typing = (dir / "typing.json").string();
    // The snapshot falls between typing and Enter, while the number is still on the entry line.
    // The first Enter takes 42, the second ends the picking and saves.
    PlayScript(Script({"key k", "type 42", "state " + typing, "key Enter", "key Enter"}), test::SetupWith({}), dir);
    GameRun mid;
    mid.state = nlohmann::json::parse(test::ReadFile(typing));
    EXPECT_EQ(mid.Text(kEntryLine, 5), "? 42 ");
    ExpectKeyHelp(mid);
    EXPECT_EQ(test::ReadFile(dir / "DUDE10.DAT"), "42\r\n0\r\n");
}

// Text that only begins with a digit is refused whole: "1x" must not become a 1. The refused line
// stays, the message comes below it and the new prompt one row further down, where the 6 is then
// typed.
TEST(KeyboardPicking, TextAsksForTheNumberAgain) {
    test::TempDir dir;
    const std::string redo = (dir / "redo.json").string();
    const GameRun run = PlayScript(Script({"key k", "type 1x", "key Enter", "state " + redo, "type 6", "key Enter",
                                           "key Enter"}),
                                   test::SetupWith({}), dir);
    GameRun mid;
    mid.state = nlohmann::json::parse(test::ReadFile(redo));
    EXPECT_EQ(mid.Text(kEntryLine, 4), "? 1x");
    EXPECT_EQ(mid.Text(AtRow(kEntryLine, kEntryLine.row + 1), 15), "Redo from start");
    EXPECT_EQ(mid.Text(AtRow(kEntryLine, kEntryLine.row + 2), 2), "? ");
    EXPECT_EQ(test::PicksOf(run), std::vector<int>{6});
}

// Both runs share one directory and the empty setup supplies no picks, so the second run can know
// 9 and 19 only from the file written by the first.
TEST(PicksFile, AMissingFileIsNoPicksAndTheFirstSaveCreatesIt) {
    test::TempDir dir;
    const GameRun run = PlayScript(Script({ClickCell(9), ClickCell(19), "click 520 440"}), {}, dir);
    EXPECT_EQ(test::ReadFile(dir / "DUDE10.DAT"), "9\r\n19\r\n0\r\n");
    // The next run starts with them.
    const GameRun next = PlayScript("key x\nkey 1\n", {}, dir);
    EXPECT_EQ(test::PicksOf(next), (std::vector<int>{9, 19}));
    EXPECT_EQ(test::CellColor(next, 19), 7);
}

// The tenth click ends the first picking by itself, so E already reaches the main menu. The first
// save is longer than the second, 31 bytes against 7, so any old lines left behind would show.
TEST(PicksFile, ASecondPickingReplacesTheWholeFile) {
    test::TempDir dir;
    const std::vector<int> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const GameRun run = PlayScript(Script(Then(ClickCells(ten), {"key E", ClickCell(77), "click 520 440"})),
                                   test::SetupWith({}), dir);
    EXPECT_EQ(test::ReadFile(dir / "DUDE10.DAT"), "77\r\n0\r\n");
    EXPECT_EQ(test::PicksOf(run), std::vector<int>{77});
}

// The closing 0 marks the end of a shorter list; with all ten places used there is none. The
// numbers are those of TenCells, here typed instead of clicked.
TEST(PicksFile, TenPicksAreTenLinesWithoutAZero) {
    test::TempDir dir;
    PlayScript(Script(Then({"key k"}, Typed({"80", "1", "40", "41", "33", "33", "72", "9", "16", "58"}))),
               test::SetupWith({}), dir);
    EXPECT_EQ(test::ReadFile(dir / "DUDE10.DAT"), "80\r\n1\r\n40\r\n41\r\n33\r\n33\r\n72\r\n9\r\n16\r\n58\r\n");
}

}  // namespace
}  // namespace keno
