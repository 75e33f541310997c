// The game's own draws, over many whole games played headless, against the exact odds of
// the keno draw (20 of 80), by chi-square tests. Fixed clocks make every run play the same
// games; each bound is one that a draw following the odds exceeds once in a million.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "draw/odds.h"
#include "harness.h"
#include "state/game_state.h"

namespace keno {
namespace {

constexpr int kGamesPerRun = 150;  // at bet 1 the 200 credits never run out
constexpr int kRuns = 10;          // each from its own clock
constexpr int kPicks[] = {5, 17, 23, 34, 41, 48, 56, 62, 71, 80};

// Upper 1e-6 quantiles of chi-square, by degrees of freedom.
constexpr double kBound1 = 23.93, kBound79 = 153.71;

struct Games {
    int games = 0;
    std::array<int, 81> drawn{};  // how often each number was drawn
    std::array<int, 2> hits{};    // games by hits of the first pick alone
};

// Plays kRuns runs of kGamesPerRun games with all ten of kPicks picked, reading each game's
// numbers from the state written after it.
Games PlayGames() {
    std::string picks_file;
    for (int n : kPicks) picks_file += std::to_string(n) + "\r\n";
    Games all;
    for (int run = 0; run < kRuns; ++run) {
        test::TempDir dir;
        auto state_file = [&](int g) { return dir / ("game" + std::to_string(g) + ".json"); };
        std::string script = "key x\nkey 1\n";
        for (int g = 0; g < kGamesPerRun; ++g) script += "key S\nstate " + state_file(g).string() + "\n";
        script += "key Q\n";
        test::RunSetup setup;
        setup.write_picks = true;
        setup.picks_file = picks_file;
        setup.clock_hundredths = 100'000 + run * 777'777;  // spread over the day
        EXPECT_EQ(test::PlayScript(script, setup, dir).state["ended"], "quit");
        for (int g = 0; g < kGamesPerRun; ++g) {
            const nlohmann::json state = nlohmann::json::parse(test::ReadFile(state_file(g)));
            int hits = 0;
            for (int n : state["draws"]) {
                ++all.drawn.at(n);
                hits += std::find(std::begin(kPicks), std::end(kPicks), n) != std::end(kPicks);
                all.hits[1] += n == kPicks[0];
            }
            EXPECT_EQ(state["hits"], hits);
            ++all.games;
        }
    }
    all.hits[0] = all.games - all.hits[1];
    return all;
}

const Games& Played() {
    static const Games games = PlayGames();
    return games;
}

// Every number is drawn in one game of four. A game draws 20 different numbers, so the counts
// are a sample without replacement: Pearson's statistic over the 80 counts, divided by 1 - 1/4,
// is chi-square with 79 degrees of freedom.
TEST(GameDraws, DrawEveryNumberOneGameInFour) {
    const Games& games = Played();
    const double expected = games.games * kDrawCount / static_cast<double>(kBoardNumbers);
    double chi = 0;
    for (int n = 1; n <= kBoardNumbers; ++n) chi += (games.drawn[n] - expected) * (games.drawn[n] - expected) / expected;
    chi /= 0.75;
    EXPECT_LT(chi, kBound79) << games.games << " games";
}

// Only one pick is tested against the odds: the draw reseeds from the clock before every
// number and the clock stands still inside the draw, so a game's twenty numbers come from one
// seed's walk of the generator's low byte. Each number is drawn one game in four, but numbers
// come together more or less often than in an ideal draw, and the hits of 2 to 10 picks depart
// from the odds (4 of the picks 5, 17, 23, 34: 0.0014 of all seeds against 0.0031).
TEST(GameDraws, OnePickFollowsTheExactOdds) {
    const Games& games = Played();
    double chi = 0;
    for (int hits = 0; hits <= 1; ++hits) {
        const double expected = games.games * HitProbability(1, hits).Value();
        chi += (games.hits[hits] - expected) * (games.hits[hits] - expected) / expected;
    }
    EXPECT_LT(chi, kBound1) << games.hits[0] << " games without a hit, " << games.hits[1] << " with";
}

}  // namespace
}  // namespace keno
