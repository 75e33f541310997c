// The narration of a session, from its facts: a scripted session's lines against a golden list,
// and the rules the lines keep, each in a case of its own. To regenerate the golden after an
// intended change:
// KENO_UPDATE_GOLDEN=1 build/tests/session_tests --gtest_filter='SessionNarration.*Golden'
#include <gtest/gtest.h>

#include <algorithm>

#include "session/narrator.h"
#include "session_run.h"

namespace keno {
namespace {

// The welcome, Bet 1, a winning game of three picks, picking by clicks with 1 hit to come,
// a quick pick, two games of auto-play, and Quit.
constexpr const char* kSession = R"(key x
key 1
key S
key E
click 80 115
click 520 440
key S
quickpick 2
autoplay 2
key Q
)";

test::SessionSetup NarratedSetup() { return test::StartingFrom("45\r\n38\r\n20\r\n0\r\n", {{28, 31}}); }

TEST(SessionNarration, OfAScriptedSessionMatchesTheGolden) {
    const test::SessionRun run = test::PlaySession(kSession, NarratedSetup());
    test::ExpectGoldenLines(run.narration, "narration.txt");
}

bool Says(const std::vector<std::string>& lines, const std::string& words) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(words) != std::string::npos; });
}

std::size_t CountOf(const std::vector<std::string>& lines, const std::string& words) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(words) != std::string::npos; }));
}

TEST(SessionNarration, SaysEachDrawnNumberOnceInGroupsOfAboutASecond) {
    const test::SessionRun run = test::PlaySession(kSession, NarratedSetup());
    const auto drawn = test::FactsOf<NumberDrawn>(run.facts);
    std::size_t said = 0, groups = 0;
    for (const std::string& line : run.narration) {
        if (line.rfind("Drawn: ", 0) != 0) continue;
        ++groups;
        said += static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
    }
    EXPECT_EQ(said, drawn.size());
    // At the default speed a number shows every 0.11 s: ten a second, in two announcements a
    // game where there were twenty.
    EXPECT_EQ(groups, 2 * test::FactsOf<GameEnded>(run.facts).size());
    // Each group's numbers showed within a second of its first.
    std::vector<int64_t> times;
    for (const TimedFact& f : run.facts)
        if (std::holds_alternative<NumberDrawn>(f.fact)) times.push_back(f.t_us);
    for (std::size_t i = 0, first = 0; i < times.size(); ++i) {
        if (i % kDrawCount == 0 || times[i] - times[first] >= kDrawnGroupMicros) first = i;
        EXPECT_LT(times[i] - times[first], kDrawnGroupMicros);
    }
}

// The main menu is told when it opens: after the bet menu and after picking, not after a game
// nor between auto-play's games, nor at the picking a quick pick types.
TEST(SessionNarration, TellsAMenuWhenItOpensOnly) {
    const test::SessionRun run = test::PlaySession(kSession, NarratedSetup());
    EXPECT_EQ(CountOf(run.narration, "Main menu:"), 2u);
    EXPECT_EQ(CountOf(run.narration, "Pick 1 to 10 numbers"), 1u);
    EXPECT_EQ(CountOf(run.narration, "Type a number"), 0u);
}

struct Rule {
    const char* name;
    test::RunSetup setup;
    const char* script;
    std::string said;  // one line holds this
};

void PrintTo(const Rule& r, std::ostream* out) { *out << r.name; }

test::RunSetup WithPicks(const char* picks_file, bool vga = true) {
    test::RunSetup setup;
    setup.platform.vga = vga;
    setup.write_picks = true;
    setup.picks_file = picks_file;
    return setup;
}

// At noon the first game draws 45 first and 1 sixteenth.
const Rule kRules[] = {
    {"PlainWordsForTheWelcome", WithPicks("0\r\n"), "key x\n", "Keno. Tap or press a key to start."},
    {"TheBetChosen", WithPicks("0\r\n"), "key x\nkey 2\n", "Bet 2 credits."},
    {"OneHitInTheSingular", WithPicks("1\r\n0\r\n"), "key x\nkey 1\nkey S\n", "Game 1 over: 1 hit, 1. Won 3 credits."},
    {"NoHits", WithPicks("80\r\n0\r\n"), "key x\nkey 1\nkey S\n", "Game 1 over: no hits. No win. Credits 199."},
    {"ThePicksTheBetAndTheCreditsBeforeAGame", WithPicks("45\r\n1\r\n0\r\n"), "key x\nkey 4\nkey S\n",
     "Game 1: picked 45 and 1, bet 4 credits, credits 200."},
    {"EachPickWithItsCount", WithPicks("0\r\n"), "key x\nkey 1\nkey E\nkey x\ntype 17\nkey Enter\n", "17, 1 of 10"},
    {"TheFatalReportPointsToForgettingThePicks", WithPicks("99999\r\n"), "key x\n",
     "The game stopped on an error: Overflow in ReadInteger. Press a key to end. If it happens again at the start, "
     "choose Forget the saved picks."},
    {"NoDisplay", WithPicks("0\r\n", false), "key x\n", "Keno needs a VGA display to play. Press a key to end."},
    {"ARefusedQuickPick", WithPicks("0\r\n"), "key x\nquickpick\n", "Quick pick works at the main menu only."},
    {"AutoPlayWithItsStop", WithPicks("1\r\n0\r\n"), "key x\nkey 1\nautoplay 5 stop-at-win 3\n",
     "Auto-play: 5 games, stopping at a win of 3 credits or more."},
};

class NarrationRule : public testing::TestWithParam<Rule> {};

TEST_P(NarrationRule, IsSaid) {
    const Rule& r = GetParam();
    test::SessionSetup setup;
    setup.run = r.setup;
    const test::SessionRun run = test::PlaySession(r.script, setup);
    EXPECT_TRUE(Says(run.narration, r.said)) << testing::PrintToString(run.narration);
    // The game's desktop text is never read out.
    for (const char* desktop : {"VGA Detected", "BUTTON mouse", "Continue...", "1 hits"})
        EXPECT_FALSE(Says(run.narration, desktop)) << desktop;
}

INSTANTIATE_TEST_SUITE_P(Rules, NarrationRule, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<Rule>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keno
