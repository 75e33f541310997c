// Whole games from Start: the 20 numbers drawn from the virtual clock, the hits, the board and
// the slots afterwards, the tones of the charge and the reveal, and games at the edges (bet 0,
// no picks, credits below zero).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/day_clock.h"
#include "scenario.h"

namespace keno {
namespace {

using test::GameRun;
using test::MainLabel;
using test::PlayScript;
using test::Sound;

// Start-up, a bet (0: the first bet menu left by a click on row 430), then the given keys.
std::string ToMainMenu(int bet, const std::string& keys = "") {
    std::string script = "key x\n" + (bet == 0 ? std::string("click 60 430\n") : "key " + std::to_string(bet) + "\n");
    for (char k : keys) script += std::string("key ") + k + "\n";
    return script;
}

bool Has(const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); }

int HitsOf(const std::vector<int>& draws, const std::vector<int>& picks) {
    return static_cast<int>(std::count_if(draws.begin(), draws.end(), [&](int n) { return Has(picks, n); }));
}

std::vector<int> DrawsOf(const nlohmann::json& state) { return state["draws"].get<std::vector<int>>(); }

// The cells and slots after the reveal: hits red, other drawn numbers light blue, picks that
// were not drawn grey, the rest blue.
void ExpectRevealed(const GameRun& run, const std::vector<int>& draws, const std::vector<int>& picks) {
    for (int n = 1; n <= 80; ++n) {
        const int want = Has(draws, n) ? (Has(picks, n) ? 4 : 9) : (Has(picks, n) ? 7 : 1);
        EXPECT_EQ(test::CellColor(run, n), want) << "cell " << n;
    }
    for (int k = 1; k <= 20; ++k)
        EXPECT_EQ(test::SlotColor(run, k), Has(picks, draws[k - 1]) ? 4 : 9) << "slot " << k;
}

std::string Field(int64_t n) { return (n < 0 ? "" : " ") + std::to_string(n) + " "; }

struct GameCase {
    const char* name;
    std::vector<int> picks;
    int64_t clock;  // hundredths of a second after midnight
    int bet;
    std::string keys;  // before Start: T for the sound off, < and > for the speed
};

void PrintTo(const GameCase& c, std::ostream* out) { *out << c.name; }

class WholeGame : public testing::TestWithParam<GameCase> {};

TEST_P(WholeGame, DrawsWhatTheClockGivesAndRevealsIt) {
    const GameCase& c = GetParam();
    const GameRun run = PlayScript(ToMainMenu(c.bet, c.keys) + "key S\n", test::SetupWith(c.picks, c.clock));
    const int start = test::InputIndex(run.trace, "key S");
    ASSERT_GE(start, 0);

    test::RandomModel random;
    const std::vector<int> draws = test::ModelDraw(random, test::TimerAt(c.clock, run.trace[start]["t_us"]));
    EXPECT_EQ(DrawsOf(run.state), draws);
    EXPECT_EQ(std::set<int>(draws.begin(), draws.end()).size(), 20u);

    const int hits = HitsOf(draws, c.picks);
    const int speed = run.state["speed"];
    const bool sound_off = run.state["sound_off"] != 0;
    const int64_t win = int64_t{test::PaidMultiplier(static_cast<int>(c.picks.size()), hits)} * c.bet;
    EXPECT_EQ(run.state["hits"], hits);
    EXPECT_EQ(run.Text(kHitsField, 3), Field(hits));
    EXPECT_EQ(run.Ink(kHitsField, 3), "ccc");
    EXPECT_EQ(run.state["credits"], 200 - c.bet + win);
    EXPECT_EQ(run.Text(kCreditsField), Field(200 - c.bet + win).substr(0, 5));
    ExpectRevealed(run, draws, c.picks);
    EXPECT_EQ(run.Text(kGameOverField), "GAME OVER");
    EXPECT_EQ(run.Ink(kGameOverField), "eeeeeeeee");
    EXPECT_EQ(run.Text(MainLabel(kEraseBox)), "Erase ");  // back in the main menu

    EXPECT_EQ(test::SoundsFrom(run.trace, start), test::GameSounds(c.bet, speed, sound_off, draws, c.picks, win));
    EXPECT_EQ(test::CheckToneChain(run.trace, start), "");
}

INSTANTIATE_TEST_SUITE_P(
    Games, WholeGame,
    testing::Values(GameCase{"ThreePicksAtNoon", {5, 17, 80}, kNoonHundredths, 1, ""},
                    GameCase{"TenPicksBetFourSoundOff", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1234567, 4, "T"},
                    GameCase{"FullSpeedHalfTicks", {11, 22, 33, 44, 55}, 0, 2, ">"},
                    GameCase{"OddSpeedSilent", {70, 71, 72, 73, 74, 75, 76, 77}, 8639999, 3, "<T"},
                    GameCase{"SlowerTwice", {41, 42}, 3000050, 1, "<<"},
                    GameCase{"PickOffTheBoardIsCountedNeverHit", {99, 12, 30, 64}, 5555555, 2, ""},
                    GameCase{"OnePick", {40}, 7777701, 4, ""}),
    [](const testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

TEST(WholeGame, TheGeneratorCarriesOnFromGameToGame) {
    const std::vector<int> picks = {3, 13, 23, 33, 43, 53};
    test::TempDir dir;
    const std::string first = (dir / "first.json").string();
    const GameRun run = PlayScript(ToMainMenu(2) + "key S\nstate " + first + "\nkey S\n",
                                   test::SetupWith(picks, 4000000), dir);
    test::RandomModel random;
    const int s1 = test::InputIndex(run.trace, "key S", 0), s2 = test::InputIndex(run.trace, "key S", 1);
    ASSERT_GE(s2, 0);
    const std::vector<int> draw1 = test::ModelDraw(random, test::TimerAt(4000000, run.trace[s1]["t_us"]));
    const std::vector<int> draw2 = test::ModelDraw(random, test::TimerAt(4000000, run.trace[s2]["t_us"]));
    EXPECT_EQ(DrawsOf(nlohmann::json::parse(test::ReadFile(first))), draw1);
    EXPECT_EQ(DrawsOf(run.state), draw2);
    ExpectRevealed(run, draw2, picks);  // nothing of the first game is left on the board
    EXPECT_EQ(run.state["hits"], HitsOf(draw2, picks));
    // The second game started when the first one's last tone ended.
    EXPECT_EQ(test::CheckToneChain(run.trace, s1), "");
}

TEST(WholeGame, TheClockWrapsAtMidnightBetweenGames) {
    const int64_t clock = 8639990;  // 86399.90: the second game starts after midnight
    const GameRun run = PlayScript(ToMainMenu(1) + "key S\nkey S\n", test::SetupWith({7}, clock));
    const int second = test::InputIndex(run.trace, "key S", 1);
    ASSERT_GE(second, 0);
    const int64_t t_us = run.trace[second]["t_us"];
    ASSERT_GT(clock + t_us / 10'000, kHundredthsPerDay);
    test::RandomModel random;
    test::ModelDraw(random, test::TimerAt(clock, 0));
    const float timer = test::TimerAt(clock, t_us);
    EXPECT_LT(timer, 10.0f);
    EXPECT_EQ(DrawsOf(run.state), test::ModelDraw(random, timer));
}

TEST(WholeGame, NothingBeforeAGameDrawsRandomNumbers) {
    // Picking, the sound, the speed, a new bet and a beep all come before the first game.
    const std::string script = ToMainMenu(1) + "key E\nclick 80 115\nclick 134 115\nclick 520 440\n" +
                               "key T\nkey T\nkey <\nkey >\nkey B\nkey 3\nkey 9\nkey S\n";
    const GameRun run = PlayScript(script, test::SetupWith({}, 6000000));
    const int start = test::InputIndex(run.trace, "key S");
    ASSERT_GE(start, 0);
    EXPECT_GT(run.trace[start]["t_us"].get<int64_t>(), 0);
    test::RandomModel random;
    const std::vector<int> draws = test::ModelDraw(random, test::TimerAt(6000000, run.trace[start]["t_us"]));
    EXPECT_EQ(DrawsOf(run.state), draws);
    EXPECT_EQ(test::PicksOf(run), (std::vector<int>{1, 2}));
}

// Clocks at which the single-precision timer and product make a difference (found with the
// model, which here also shows that double precision would draw otherwise).
TEST(WholeGame, TheTimerIsASingleWhenItSeeds) {
    const int64_t clock = 4320003;  // 43200.03
    const GameRun run = PlayScript(ToMainMenu(1) + "key S\n", test::SetupWith({}, clock));
    test::RandomModel single, exact;
    const std::vector<int> draws = test::ModelDraw(single, test::TimerAt(clock, 0));
    ASSERT_NE(test::ModelDraw(exact, clock / 100.0), draws);
    EXPECT_EQ(DrawsOf(run.state), draws);
}

TEST(WholeGame, RandomTimesEightyIsASingleProduct) {
    // The eighth game of the run draws a state where the product in double would floor lower.
    const int64_t clock = 4341417;
    test::TempDir dir;
    std::string script = ToMainMenu(1) + "key T\n";
    for (int game = 1; game <= 8; ++game) script += "key S\nstate " + (dir / std::to_string(game)).string() + "\n";
    const GameRun run = PlayScript(script, test::SetupWith({}, clock), dir);
    test::RandomModel single, in_double;
    for (int game = 1; game <= 8; ++game) {
        const int start = test::InputIndex(run.trace, "key S", game - 1);
        ASSERT_GE(start, 0);
        const float timer = test::TimerAt(clock, run.trace[start]["t_us"]);
        const std::vector<int> draws = test::ModelDraw(single, timer);
        const std::vector<int> other = test::ModelDraw(in_double, timer, false);
        EXPECT_EQ(draws != other, game == 8) << "game " << game;
        EXPECT_EQ(DrawsOf(nlohmann::json::parse(test::ReadFile(dir / std::to_string(game)))), draws) << "game " << game;
    }
}

TEST(WholeGame, ADuplicatedPickHitsOnce) {
    test::RandomModel random;
    const std::vector<int> draw = test::ModelDraw(random, test::TimerAt(kNoonHundredths, 0));
    const std::vector<int> picks = {draw[4], draw[4], test::PicksWithHits(draw, 1, 0)[0]};
    const GameRun run = PlayScript(ToMainMenu(1) + "key S\n", test::SetupWith(picks));
    EXPECT_EQ(DrawsOf(run.state), draw);
    EXPECT_EQ(run.state["pick_count"], 3);
    EXPECT_EQ(run.state["hits"], 1);
    EXPECT_EQ(run.state["credits"], 199);  // 1 of 3 pays nothing
}

TEST(WholeGame, WithoutPicksEveryDrawnNumberIsAMissAndTheBetIsCharged) {
    const GameRun run = PlayScript(ToMainMenu(3) + "key S\n", test::SetupWith({}));
    const std::vector<int> draws = DrawsOf(run.state);
    ExpectRevealed(run, draws, {});
    EXPECT_EQ(run.state["hits"], 0);
    EXPECT_EQ(run.Text(kHitsField, 3), " 0 ");
    EXPECT_EQ(run.state["credits"], 197);
    EXPECT_EQ(run.Text(kCreditsField), " 197 ");
    EXPECT_EQ(run.Ink(kCreditsField), "fffff");
    EXPECT_EQ(run.Text(kPaidField, 4), "PAID");  // only ever printed in black
    EXPECT_EQ(run.Ink(kPaidField), "00000000000");
}

TEST(WholeGame, AtBetZeroNothingIsChargedAndNothingPaid) {
    test::RandomModel random;
    const std::vector<int> draw = test::ModelDraw(random, test::TimerAt(kNoonHundredths, 0));
    const std::vector<int> picks = test::PicksWithHits(draw, 3, 3);  // would pay 40 times the bet
    const GameRun run = PlayScript(ToMainMenu(0) + "key S\n", test::SetupWith(picks));
    EXPECT_EQ(run.state["bet"], 0);
    EXPECT_EQ(DrawsOf(run.state), draw);
    EXPECT_EQ(run.state["hits"], 3);
    EXPECT_EQ(run.state["credits"], 200);
    EXPECT_EQ(run.Text(kCreditsField), " 200 ");
    EXPECT_EQ(run.Ink(kCreditsField), "fffff");
    EXPECT_EQ(run.Ink(kPaidField, 4), "0000");
    const std::vector<Sound> sounds = test::SoundsAfter(run, "key S");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds, test::GameSounds(0, 2, false, draw, picks, 0));
    EXPECT_EQ(sounds[0], (Sound{30000, 1}));  // straight to the pause after the charge
}

TEST(WholeGame, CreditsGoBelowZeroAndPlayGoesOn) {
    // 49 games at bet 4 leave 4 credits, one at bet 1 leaves 3, then bet 4 counts to -1.
    std::string script = ToMainMenu(4);
    for (int i = 0; i < 49; ++i) script += "key S\n";
    test::TempDir dir;
    const std::string three = (dir / "three.json").string(), minus_one = (dir / "minus_one.json").string();
    script += "key B\nkey 1\nkey S\nstate " + three + "\nkey B\nkey 4\nkey S\nstate " + minus_one + "\nkey S\n";
    const GameRun run = PlayScript(script, test::SetupWith({}), dir);
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(three))["credits"], 3);
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(minus_one))["credits"], -1);
    EXPECT_EQ(run.state["credits"], -5);
    EXPECT_EQ(run.Text(kCreditsField, 4), "-5  ");  // the wider numbers before it were overwritten
    EXPECT_EQ(run.Ink(kCreditsField, 3), "fff");
    EXPECT_EQ(run.Text(MainLabel(kEraseBox)), "Erase ");
    EXPECT_EQ(run.state["ended"], "script");
}

}  // namespace
}  // namespace keno
