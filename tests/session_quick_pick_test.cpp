// Quick pick: the chosen count of different numbers, drawn from the system's randomness and
// entered as the game's own keyboard picking, so that the board, the picks file and the pay
// table are the game's; by default as many as are picked now; only at the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/painting.h"
#include "platform/host/key_table.h"
#include "scenario.h"
#include "session/quick_pick.h"
#include "session_run.h"

namespace keno {
namespace {

class QuickPickCount : public testing::TestWithParam<int> {};

TEST_P(QuickPickCount, EntersThatManyDifferentNumbersAsTheGamesPicking) {
    const int count = GetParam();
    test::TempDir dir;
    const test::SessionRun run =
        test::PlaySession("key x\nkey 1\nquickpick " + std::to_string(count) + "\n", {}, dir);
    const auto began = test::FactsOf<QuickPickBegan>(run.facts);
    ASSERT_EQ(began.size(), 1u);
    const std::vector<int>& numbers = began[0].numbers;
    ASSERT_EQ(std::ssize(numbers), count);
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());
    for (const int n : numbers) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, kBoardNumbers);
    }
    // The game took them as its picks, in that order, saved them and shows them.
    EXPECT_EQ(test::PicksOf(run.game), numbers);
    EXPECT_EQ(run.game.state["pick_count"], count);
    EXPECT_EQ(test::ReadFile(dir / "DUDE10.DAT"), test::PicksFileBytes(numbers));
    for (const int n : numbers) EXPECT_EQ(test::CellColor(run.game, n), kPicked) << n;
    EXPECT_EQ(run.game.Text(kPickCountField, static_cast<int>(ScreenNumber(count).size())), ScreenNumber(count));
    // Back at the main menu, where the script ran out.
    EXPECT_EQ(run.facts.back().fact.index(), Fact(WaitBegan{}).index());
    EXPECT_EQ(std::get<WaitBegan>(run.facts.back().fact).kind, WaitKind::MainMenu);
    // The keys it typed, traced as the script's own: Erase, Enter for the keyboard, each number
    // and Enter, and an Enter on no number unless the tenth ended the picking.
    std::vector<std::string> typed;
    for (const nlohmann::json& line : run.game.trace)
        if (line.contains("input")) typed.push_back(line["input"]);
    std::vector<std::string> expected = {"key x", "key 1", "key E", "key Enter"};
    for (const int n : numbers) {
        for (const char digit : std::to_string(n)) expected.push_back(std::string("key ") + digit);
        expected.push_back("key Enter");
    }
    if (count < kMaxPicks) expected.push_back("key Enter");
    EXPECT_EQ(typed, expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, QuickPickCount, testing::Range(1, kMaxPicks + 1),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

struct DefaultCase {
    const char* name;
    const char* picks_file;
    int count;
};

void PrintTo(const DefaultCase& c, std::ostream* out) { *out << c.name; }

const DefaultCase kDefaults[] = {
    {"AsManyAsArePicked", "5\r\n6\r\n7\r\n0\r\n", 3},
    {"TenWhenNoneAre", "0\r\n", kMaxPicks},
};

class QuickPickDefault : public testing::TestWithParam<DefaultCase> {};

TEST_P(QuickPickDefault, CountIs) {
    const test::SessionRun run = test::PlaySession("key x\nkey 1\nquickpick\n", test::StartingFrom(GetParam().picks_file));
    const auto began = test::FactsOf<QuickPickBegan>(run.facts);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(std::ssize(began[0].numbers), GetParam().count);
    EXPECT_EQ(run.game.state["pick_count"], GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Defaults, QuickPickDefault, testing::ValuesIn(kDefaults),
                         [](const testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

// Anywhere but at the main menu the request is refused and the game given nothing: the script's
// next line takes the wait.
TEST(QuickPick, ElsewhereIsRefusedAndTypesNothing) {
    const test::SessionRun run = test::PlaySession("quickpick 3\nkey x\nquickpick 3\nkey 2\n");
    const auto refused = test::FactsOf<Refused>(run.facts);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].kind, WaitKind::Welcome);
    EXPECT_EQ(refused[1].kind, WaitKind::BetMenu);
    EXPECT_TRUE(test::FactsOf<QuickPickBegan>(run.facts).empty());
    EXPECT_EQ(run.game.state["bet"], 2);
    EXPECT_EQ(run.game.state["pick_count"], 0);
}

// The system's numbers: always different and on the board, and not always the same ones.
TEST(QuickPick, SystemNumbersAreDifferentNumbersOfTheBoard) {
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 20; ++i) {
        const std::vector<int> numbers = SystemRandomNumbers(kMaxPicks);
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kMaxPicks));
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());
        EXPECT_TRUE(std::all_of(numbers.begin(), numbers.end(), [](int n) { return n >= 1 && n <= kBoardNumbers; }));
        seen.insert(numbers);
    }
    EXPECT_GT(seen.size(), 1u);
}

// F5 from the device asks for a quick pick of the default count, and never reaches the game.
TEST(QuickPick, F5OfTheDeviceAsksForItAtTheMainMenu) {
    test::SessionSetup setup = test::StartingFrom("5\r\n6\r\n0\r\n");
    bool pressed = false;
    setup.during_waits = [&](test::TestDevice& device) {
        if (pressed || device.session->Facts().LastWait() != WaitKind::MainMenu) return;
        pressed = true;
        device.PressKey(KeyNamed("F5")->Key());
    };
    // Slower's tone sounds in the main menu, where the device's F5 comes.
    const test::SessionRun run = test::PlaySession("key x\nkey 1\nkey <\n", setup);
    const auto began = test::FactsOf<QuickPickBegan>(run.facts);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].numbers.size(), 2u);
    EXPECT_EQ(test::PicksOf(run.game), began[0].numbers);
    // A function key in a menu beeps: the game never heard it.
    for (const nlohmann::json& line : run.game.trace) EXPECT_FALSE(line.contains("beep")) << line;
}

}  // namespace
}  // namespace keno
