// The session's facts: a scripted session through every menu, picking by clicks and by keys, a
// quick pick, a refused one and auto-play, against a golden list of facts; and what the game
// waits for at the waits of the start, the report and the message without VGA. To regenerate
// the golden after an intended change:
// KENO_UPDATE_GOLDEN=1 build/tests/session_tests --gtest_filter='SessionFacts.*'
#include <gtest/gtest.h>

#include <algorithm>

#include "session_run.h"

namespace keno {
namespace {

// The picks file's 45, 38 and 20 are among the first numbers drawn at noon, so game 1 wins.
constexpr const char* kPicksFile = "45\r\n38\r\n20\r\n0\r\n";

constexpr const char* kSession = R"(# The welcome by key, Bet 1 by key, game 1 by key.
key x
key 1
key S
# Picking by clicks: the HELP box, two cells, END.
key E
click 60 440
click 80 115
click 134 147
click 520 440
# Bet 2 by clicks; game 2 by click.
click 200 440
click 120 440
click 120 440
# A quick pick in the bet menu is refused; Bet 3.
key B
quickpick 4
key 3
# A quick pick of three at the main menu, and game 3.
quickpick 3
key S
# Picking by keys: 41, 81 refused, an empty line ends it.
key E
key x
type 41
key Enter
type 81
key Enter
key Enter
# Two games of auto-play, then Quit.
autoplay 2
key Q
)";

test::SessionSetup SessionWithPicks() { return test::StartingFrom(kPicksFile, {{7, 70, 33}}); }

TEST(SessionFacts, OfAScriptedSessionMatchTheGolden) {
    const test::SessionRun run = test::PlaySession(kSession, SessionWithPicks());
    ASSERT_EQ(run.game.outcome.ended, RunEnd::Quit) << run.game.outcome.error;
    test::ExpectGoldenLines(test::FactLines(run.facts), "facts.txt");
}

// What the golden holds, checked apart from it: every game's result is the game's own, its
// numbers drawn are told in order with their hits, and each started game ends.
TEST(SessionFacts, TellEachGameAsTheGameHadIt) {
    const test::SessionRun run = test::PlaySession(kSession, SessionWithPicks());
    const auto started = test::FactsOf<GameStarted>(run.facts);
    const auto ended = test::FactsOf<GameEnded>(run.facts);
    const auto drawn = test::FactsOf<NumberDrawn>(run.facts);
    ASSERT_EQ(ended.size(), 5u);
    ASSERT_EQ(started.size(), ended.size());
    ASSERT_EQ(drawn.size(), 20 * ended.size());
    for (std::size_t g = 0; g < ended.size(); ++g) {
        const GameResult& r = ended[g].result;
        EXPECT_EQ(r.number, static_cast<int>(g) + 1);
        EXPECT_EQ(started[g].number, r.number);
        EXPECT_EQ(started[g].picks, r.picks);
        EXPECT_EQ(started[g].bet, r.bet);
        EXPECT_EQ(started[g].credits, r.credits_before);
        int hits = 0;
        for (int k = 0; k < kDrawCount; ++k) {
            const NumberDrawn& n = drawn[g * kDrawCount + k];
            EXPECT_EQ(n.slot, k + 1);
            EXPECT_EQ(n.number, r.draws[k]);
            EXPECT_EQ(n.hit, std::find(r.picks.begin(), r.picks.end(), n.number) != r.picks.end());
            hits += n.hit;
        }
        EXPECT_EQ(hits, r.hits);
    }
    EXPECT_EQ(ended.back().result.credits_after, run.game.state["credits"]);
    // The last picks: the keyboard's 41, and the picks as the state has them.
    EXPECT_EQ(ended.back().result.picks, std::vector<int>{41});
    EXPECT_EQ(test::FactsOf<BetChosen>(run.facts).size(), 3u);
}

struct WaitCase {
    const char* name;
    test::RunSetup setup;
    const char* script;
    std::vector<std::string> waits;  // the facts' wait lines, without their times
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

test::RunSetup With(bool vga, MouseSetup mouse, const char* picks_file) {
    test::RunSetup setup;
    setup.platform.vga = vga;
    setup.platform.mouse = mouse;
    setup.write_picks = picks_file != nullptr;
    if (picks_file) setup.picks_file = picks_file;
    return setup;
}

const WaitCase kWaitCases[] = {
    {"WelcomeWithAMouse", With(true, {true, true, 2}, nullptr), "key x\nkey 2\n",
     {"wait welcome", "wait bet-menu", "wait main-menu"}},
    {"WelcomeWithoutAMouse", With(true, {false, false, 0}, nullptr), "key x\n", {"wait welcome", "wait bet-menu"}},
    {"NoDisplay", With(false, {true, true, 2}, nullptr), "key x\n", {"wait no-display"}},
    {"ReportOfABadPicksFile", With(true, {true, true, 2}, "99999\r\n"), "key x\n",
     {"wait report: Overflow in ReadInteger"}},
    // A wrong key beeps and waits again: the same menu, a wait of its own.
    {"AWrongKeyWaitsAgain", With(true, {true, true, 2}, nullptr), "key x\nkey 9\nkey 1\nkey 9\n",
     {"wait welcome", "wait bet-menu", "wait bet-menu", "wait main-menu", "wait main-menu"}},
    {"PickingByKeys", With(true, {false, false, 0}, nullptr), "key x\nkey 1\nkey E\nkey x\ntype 5\nkey Enter\n",
     {"wait welcome", "wait bet-menu", "wait main-menu", "wait picking", "wait number-entry", "wait number-entry",
      "wait number-entry"}},
};

class SessionWaits : public testing::TestWithParam<WaitCase> {};

TEST_P(SessionWaits, SayWhatTheGameWaitsFor) {
    const WaitCase& c = GetParam();
    test::SessionSetup setup;
    setup.run = c.setup;
    const test::SessionRun run = test::PlaySession(c.script, setup);
    std::vector<std::string> waits;
    for (const TimedFact& fact : run.facts)
        if (std::holds_alternative<WaitBegan>(fact.fact)) {
            const std::string line = test::FactLine(fact);
            waits.push_back(line.substr(line.find(' ') + 1));
        }
    EXPECT_EQ(waits, c.waits);
}

INSTANTIATE_TEST_SUITE_P(Waits, SessionWaits, testing::ValuesIn(kWaitCases),
                         [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keno
