// The guard of the game's generator (generator_guard_test.cpp) around the session: a session
// with quick picks and auto-play gives the game only ordinary keys at its waits, so that the
// game calls its generator, reads its clock, sounds its tones and ends exactly as in the same
// session typed by hand. The quick picks draw from the system's randomness, never from the
// game's generator.
#include <gtest/gtest.h>

#include "session_run.h"

namespace keno {
namespace {

// Quick picks of four and of ten (which ends the picking by itself), auto-play to its end and
// to a win, and the menus around them.
constexpr const char* kSession = R"(key x
key 2
quickpick 4
autoplay 3
key B
key 1
quickpick 10
autoplay 5 stop-at-win 2
key T
quickpick 1
autoplay 2
key Q
)";

std::vector<std::string> Lines(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> lines;
    for (const nlohmann::json& line : trace) lines.push_back(line.dump());
    return lines;
}

TEST(SessionGeneratorGuard, QuickPicksAndAutoPlayCallTheGeneratorAsTheSameSessionTypedByHand) {
    const test::SessionSetup setup = test::StartingFrom("45\r\n38\r\n20\r\n0\r\n");
    test::TempDir by_session_dir, by_hand_dir;
    const test::SessionRun by_session = test::PlaySession(kSession, setup, by_session_dir);
    ASSERT_EQ(by_session.game.outcome.ended, RunEnd::Quit) << by_session.game.outcome.error;
    ASSERT_EQ(test::FactsOf<QuickPickBegan>(by_session.facts).size(), 3u);
    ASSERT_EQ(test::FactsOf<AutoPlayEnded>(by_session.facts).size(), 3u);

    // The same session typed by hand: the keys the trace says the game was given, each a line.
    std::string by_hand_script;
    for (const nlohmann::json& line : by_session.game.trace)
        if (line.contains("input")) by_hand_script += line["input"].get<std::string>() + "\n";
    const test::SessionRun by_hand = test::PlaySession(by_hand_script, setup, by_hand_dir);

    EXPECT_TRUE(test::FactsOf<QuickPickBegan>(by_hand.facts).empty());
    EXPECT_EQ(by_session.generator_log, by_hand.generator_log);
    EXPECT_EQ(by_session.generator_calls, by_hand.generator_calls);
    EXPECT_EQ(by_session.generator_state, by_hand.generator_state);
    EXPECT_EQ(Lines(by_session.game.trace), Lines(by_hand.game.trace));
    EXPECT_EQ(by_session.game.state, by_hand.game.state);
    EXPECT_EQ(test::ReadFile(by_session_dir / "DUDE10.DAT"), test::ReadFile(by_hand_dir / "DUDE10.DAT"));
    EXPECT_TRUE(std::ranges::equal(by_session.game.page.Pixels(), by_hand.game.page.Pixels()));
    // Every game's result, and so every game's draw, is the same.
    const auto results = [](const test::SessionRun& run) {
        std::vector<GameResult> list;
        for (const GameEnded& e : test::FactsOf<GameEnded>(run.facts)) list.push_back(e.result);
        return list;
    };
    EXPECT_EQ(results(by_session), results(by_hand));
    EXPECT_GE(results(by_session).size(), 6u);
}

}  // namespace
}  // namespace keno
