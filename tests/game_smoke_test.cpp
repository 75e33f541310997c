// Smoke tests of the whole game played headless, and the count-up's pacing.
#include <gtest/gtest.h>

#include <set>

#include "board/fields.h"
#include "draw/pay_winnings.h"
#include "harness.h"
#include "state/game_state.h"

namespace keno {
namespace {

using test::GameRun;
using test::MainLabel;
using test::PlayScript;
using test::RunSetup;
using test::TempDir;

RunSetup WithPicks(const std::string& picks) {
    RunSetup setup;
    setup.write_picks = true;
    setup.picks_file = picks;
    return setup;
}

int CountTones(const GameRun& run, int hz) {
    int n = 0;
    for (const nlohmann::json& e : run.trace) n += e.value("tone", 0) == hz;
    return n;
}

// Welcome, bet 3, one game, quit: the draw, the charge, the reveal and the end mark.
TEST(GameSmoke, OneGameFromTheWelcomeToQuit) {
    const GameRun run = PlayScript("key x\nkey 3\nkey S\nkey Q\n", WithPicks("1\r\n2\r\n3\r\n4\r\n0\r\n"));
    EXPECT_EQ(run.state["ended"], "quit");
    EXPECT_EQ(run.state["exit_code"], 0);
    EXPECT_EQ(run.state["bet"], 3);
    std::set<int> drawn;
    for (int n : run.state["draws"]) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 80);
        drawn.insert(n);
    }
    EXPECT_EQ(drawn.size(), 20u);
    int hits = 0;
    for (int n : drawn) hits += n <= 4;
    EXPECT_EQ(run.state["hits"], hits);
    EXPECT_EQ(CountTones(run, 450), 3);                   // one per credit of the bet
    EXPECT_EQ(CountTones(run, 550) + CountTones(run, 900), 20);  // one per revealed number
    EXPECT_EQ(CountTones(run, 900), hits);
    const int win = hits == 4 ? 300 : hits == 3 ? 9 : hits == 2 ? 6 : 0;
    EXPECT_EQ(run.state["credits"], 200 - 3 + win);
    EXPECT_EQ(CountTones(run, 850), win);
    EXPECT_EQ(run.Text(kGameOverField.row, kGameOverField.column, 9), "GAME OVER");
    EXPECT_EQ(run.Ink(kGameOverField.row, kGameOverField.column, 9), "eeeeeeeee");
    EXPECT_EQ(run.Text(MainLabel(kEraseBox)), "Erase ");  // the main menu came back
}

// Erase, then the mouse picks 12 and 80, then a key: typed 7 goes on at position 3, and an
// empty entry ends the picking; what is shown, counted and saved agree.
TEST(GameSmoke, KeysAfterMousePicksCarryOn) {
    TempDir dir;
    const GameRun run = PlayScript(
        "key x\nkey 1\nkey E\nclick 100 130\nclick 590 360\nkey k\ntype 7\nkey Enter\nkey Enter\n",
        WithPicks("5\r\n0\r\n"), dir);
    EXPECT_EQ(run.state["picks"], nlohmann::json({12, 80, 7, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(run.state["pick_count"], 3);
    EXPECT_EQ(test::ReadFile(dir / "DUDE10.DAT"), "12\r\n80\r\n7\r\n0\r\n");
    EXPECT_EQ(run.Text(kPickCountField.row, kPickCountField.column, 3), " 3 ");
    EXPECT_EQ(run.Text(kEntryLine), std::string(9, ' '));
}

// A click on the line between the two halves of the board picks nothing.
TEST(GameSmoke, ClickBetweenTheHalvesPlaysTheOutsideSignal) {
    const GameRun run = PlayScript("key x\nkey 1\nkey E\nclick 100 225\nclick 500 440\n", WithPicks("0\r\n"));
    EXPECT_EQ(run.state["pick_count"], 0);
    EXPECT_EQ(CountTones(run, 1200), 2);
    EXPECT_EQ(CountTones(run, 400), 2);
}

struct CountUpCase {
    const char* name;
    int16_t picks, hits, bet, sound_off, speed;
    int32_t win;
    int64_t t_us;  // when the last step's sound has ended
};

class CountUp : public testing::TestWithParam<CountUpCase> {};

// The count-up is paced only by its tones: fast (100 and more) or slow, sound on or off.
TEST_P(CountUp, PaysOneCreditPerStepAtItsPace) {
    const CountUpCase& c = GetParam();
    test::GameFixture f;
    game.pick_count = c.picks;
    game.hits = c.hits;
    game.bet = c.bet;
    game.sound_off = c.sound_off;
    game.speed = c.speed;
    game.credits = 10;
    PayWinnings();
    EXPECT_EQ(game.credits, 10 + c.win);
    EXPECT_EQ(f.platform().tone_end_us, c.t_us);
    if (c.win > 0) {
        EXPECT_EQ(f.Text(kPaidField.row, kPaidField.column, 4), "PAID");
        const std::string paid = " " + std::to_string(c.win) + " ";
        EXPECT_EQ(f.Text(kPaidField.row, kPaidField.column + 4, static_cast<int>(paid.size())), paid);
    }
    for (int row = kWinnerColumn.row; row <= kWinnerLastRow; ++row)
        EXPECT_EQ(f.Text(AtRow(kWinnerColumn, row)), "      ") << row;
    EXPECT_EQ(f.Text(kGameOverField.row, kGameOverField.column, 9), "GAME OVER");
}

// One tick is 1e6 / 18.2 us: a step of 2 ticks and 0.2 is 120879 us, and so on.
INSTANTIATE_TEST_SUITE_P(
    Paces, CountUp,
    testing::Values(CountUpCase{"NoWin", 4, 1, 1, 0, 2, 0, 0},
                    CountUpCase{"SlowSoundOn", 7, 3, 1, 0, 2, 1, 120879},        // 2 + 0.2 ticks
                    CountUpCase{"SlowSoundOff", 6, 5, 1, -1, 2, 92, 92 * 109890},  // 2 ticks each
                    CountUpCase{"FastSoundOn", 4, 4, 1, 0, 2, 100, 100 * 65934},   // 1 + 0.2 ticks
                    CountUpCase{"FastSoundOffHasNoPause", 10, 10, 4, -1, 2, 40000, 0}),
    [](const testing::TestParamInfo<CountUpCase>& info) { return info.param.name; });

TEST(OneBased, AnIndexOutOfRangeIsThePlatformsSubscriptError) {
    GameState g;
    for (int i : {0, 11, -1}) {
        try {
            g.picks[i] = 1;
            ADD_FAILURE() << i;
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.code(), ErrorCode::SubscriptOutOfRange);
            EXPECT_STREQ(e.what(), "Subscript out of range");
        }
    }
}

}  // namespace
}  // namespace keno

namespace keno {
namespace {

// A click ends a wait with one more key read in the same poll; the flush of the next wait
// must not take the key that follows the click.
TEST(GameSmoke, AKeyAfterAClickIsNotFlushed) {
    const GameRun run = test::PlayScript("click 5 5\nkey 2\nclick 380 440\nkey <\nkey >\nclick 380 440\n");
    EXPECT_EQ(run.state["bet"], 2);
    EXPECT_EQ(run.state["speed"], 4);  // 2, Slower 3, Slower 4, Faster 3, Slower 4
    int acks = 0;
    for (const nlohmann::json& e : run.trace) acks += e.value("tone", 0) == 650;
    EXPECT_EQ(acks, 4);
}

}  // namespace
}  // namespace keno
