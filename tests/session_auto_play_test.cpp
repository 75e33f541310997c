// Auto-play: games one after another by the game's own Start, with the picks and the bet as
// they are, and each rule that ends it: its games played, the credits below the bet, a win of
// the chosen size, and the player's key, click or request (which the game never sees).
#include <gtest/gtest.h>

#include "platform/host/key_table.h"
#include "session/auto_play.h"
#include "session_run.h"

namespace keno {
namespace {

struct RuleCase {
    const char* name;
    int games, played;
    std::optional<int32_t> stop_at_win;
    int32_t credits;
    int bet;
    std::optional<int32_t> last_win;
    std::optional<AutoPlayStop> stop;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

const RuleCase kRuleCases[] = {
    {"FirstGame", 10, 0, std::nullopt, 200, 4, std::nullopt, std::nullopt},
    {"AllItsGamesPlayed", 10, 10, std::nullopt, 200, 4, 0, AutoPlayStop::Done},
    {"CreditsBelowTheBet", 10, 3, std::nullopt, 3, 4, 0, AutoPlayStop::Credits},
    {"CreditsJustTheBet", 10, 3, std::nullopt, 4, 4, 0, std::nullopt},
    {"NoCreditsBeforeTheFirst", 10, 0, std::nullopt, 0, 1, std::nullopt, AutoPlayStop::Credits},
    {"AWinOfTheSizeChosen", 10, 3, 40, 200, 1, 40, AutoPlayStop::Win},
    {"AWinBelowIt", 10, 3, 40, 200, 1, 39, std::nullopt},
    // The game before auto-play began is not one of its own.
    {"AWinBeforeItBegan", 10, 0, 40, 200, 1, 400, std::nullopt},
    {"AWinWithoutAStopAtWin", 10, 3, std::nullopt, 200, 1, 400, std::nullopt},
};

class AutoPlayRule : public testing::TestWithParam<RuleCase> {};

TEST_P(AutoPlayRule, StopsBeforeAGameOrGoesOn) {
    const RuleCase& c = GetParam();
    AutoPlayer play(c.games, c.stop_at_win);
    for (int i = 0; i < c.played; ++i) play.StartGame();
    EXPECT_EQ(play.StopBeforeGame(c.credits, c.bet, c.last_win), c.stop);
}

INSTANTIATE_TEST_SUITE_P(Rules, AutoPlayRule, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// In the game's waits of a chosen game of auto-play (once its fifth number shows), the device
// acts as a player would.
using Act = std::function<void(test::TestDevice&)>;
std::function<void(test::TestDevice&)> DuringGame(int game, Act act) {
    return [game, act, done = false](test::TestDevice& device) mutable {
        const SessionFacts& facts = device.session->Facts();
        if (done || !facts.InGame() || facts.Games() != game - 1 || keno::game.slot_index != 5) return;
        done = true;
        act(device);
    };
}

struct StopCase {
    const char* name;
    const char* picks_file;
    const char* script;
    std::function<void(test::TestDevice&)> during_waits;
    AutoPlayStop reason;
    int played;  // -1: not known in advance
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

// The keys that reached the game's key queue at the moment the device pressed one.
int g_keys_after_press = -1;

const StopCase kStopCases[] = {
    {"AfterItsGames", "45\r\n38\r\n0\r\n", "key x\nkey 1\nautoplay 3\n", {}, AutoPlayStop::Done, 3},
    // Bet 4 with no picks: fifty games take the 200 credits.
    {"WhenTheCreditsFallBelowTheBet", "0\r\n", "key x\nkey 4\nautoplay 100\n", {}, AutoPlayStop::Credits, 50},
    // One pick wins three times the bet about one game in four.
    {"AtAWinOfTheChosenSize", "17\r\n0\r\n", "key x\nkey 1\nautoplay 100 stop-at-win 3\n", {}, AutoPlayStop::Win, -1},
    {"AtAKeyOfThePlayer", "45\r\n0\r\n", "key x\nkey 1\nautoplay 10\n",
     DuringGame(2,
                [](test::TestDevice& device) {
                    device.PressKey("Q");
                    g_keys_after_press = static_cast<int>(CurrentPlatform().keys.size());
                }),
     AutoPlayStop::Player, 2},
    // A click on Quit that the game never sees: the run goes on to the script's end.
    {"AtAClickOfThePlayer", "45\r\n0\r\n", "key x\nkey 1\nautoplay 10\n",
     DuringGame(3, [](test::TestDevice& device) { device.Click(520, 440); }), AutoPlayStop::Player, 3},
    {"AtStop", "45\r\n0\r\n", "key x\nkey 1\nautoplay 10\n",
     DuringGame(4, [](test::TestDevice& device) { device.session->Stop(); }), AutoPlayStop::Player, 4},
    // F6 of the device at the main menu plays ten games (Slower's tone sounds in the main menu).
    {"F6PlaysTen", "45\r\n0\r\n", "key x\nkey 1\nkey <\n",
     [pressed = false](test::TestDevice& device) mutable {
         if (pressed || device.session->Facts().LastWait() != WaitKind::MainMenu) return;
         pressed = true;
         device.PressKey(KeyNamed("F6")->Key());
     },
     AutoPlayStop::Done, kKeyAutoPlayGames},
};

class AutoPlayStops : public testing::TestWithParam<StopCase> {};

TEST_P(AutoPlayStops, AsItsRuleSays) {
    const StopCase& c = GetParam();
    test::SessionSetup setup = test::StartingFrom(c.picks_file);
    setup.during_waits = c.during_waits;
    g_keys_after_press = -1;
    const test::SessionRun run = test::PlaySession(c.script, setup);
    // The script ran out at the main menu after auto-play: no input of the player's quit the game.
    EXPECT_EQ(run.game.outcome.ended, RunEnd::Script);
    const auto ended = test::FactsOf<AutoPlayEnded>(run.facts);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].reason, c.reason);
    const auto games = test::FactsOf<GameEnded>(run.facts);
    ASSERT_EQ(std::ssize(games), ended[0].played);
    if (c.played >= 0) {
        EXPECT_EQ(ended[0].played, c.played);
    }
    // One Start typed for each game, each numbered.
    const auto typed = test::FactsOf<AutoPlayGame>(run.facts);
    ASSERT_EQ(std::ssize(typed), ended[0].played);
    for (std::size_t i = 0; i < typed.size(); ++i) EXPECT_EQ(typed[i].game, static_cast<int>(i) + 1);
    const GameResult& last = games.back().result;
    switch (c.reason) {
    case AutoPlayStop::Credits: EXPECT_LT(last.credits_after, last.bet); break;
    case AutoPlayStop::Win:
        EXPECT_GE(last.win, 3);
        for (std::size_t i = 0; i + 1 < games.size(); ++i) EXPECT_LT(games[i].result.win, 3);
        break;
    case AutoPlayStop::Player:
        if (g_keys_after_press >= 0) {
            EXPECT_EQ(g_keys_after_press, 0);
        }
        break;
    default: break;
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, AutoPlayStops, testing::ValuesIn(kStopCases),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// While it plays the front ends show where it is; once it stopped, nothing.
TEST(AutoPlay, StatusSaysWhichGameOfHowMany) {
    test::SessionSetup setup;
    std::vector<std::string> seen;
    setup.during_waits = [&](test::TestDevice& device) {
        const std::optional<std::string> status = device.session->AutoPlayStatus();
        if (status && (seen.empty() || seen.back() != *status)) seen.push_back(*status);
    };
    const test::SessionRun run = test::PlaySession("key x\nkey 1\nautoplay 3\n", setup);
    EXPECT_EQ(seen, (std::vector<std::string>{"Auto-play: game 1 of 3", "Auto-play: game 2 of 3", "Auto-play: game 3 of 3"}));
    EXPECT_FALSE(run.game.trace.empty());
}

}  // namespace
}  // namespace keno
