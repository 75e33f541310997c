// The game's own draws, over many whole games played headless, by chi-square tests: against
// the exact odds of an ideal draw where the game follows them (each number one game in four,
// the hits of one pick), and against the exact distribution of the game's own draw for 2 to 10
// picks; and 100,000 games from clocks spread uniformly over the day against the odds that
// keno --odds --picks prints. Fixed clocks and seeds make every run play the same games; each
// bound is one that a draw following its distribution exceeds once in a million.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "board/board.h"
#include "draw/odds.h"
#include "draw/own_draw.h"
#include "draw/play_round.h"
#include "draw/show_picks.h"
#include "harness.h"
#include "platform/day_clock.h"
#include "platform/random.h"
#include "state/game_state.h"

namespace keno {
namespace {

constexpr int kGamesPerRun = 150;  // at bet 1 the 200 credits never run out
constexpr int kRuns = 10;          // each from its own clock
constexpr int kPicks[] = {5, 17, 23, 34, 41, 48, 56, 62, 71, 80};

// Upper 1e-6 quantiles of chi-square by degrees of freedom (index), and on 79.
constexpr std::array<double, 11> kBound = {0, 23.93, 27.63, 30.66, 33.38, 35.89, 38.26, 40.52, 42.70, 44.81, 46.86};
constexpr double kBound79 = 153.71;

// Games by number of hits, for each pick count: the picks are the first ones of kPicks.
using HitCounts = std::array<std::vector<double>, kMaxPicks + 1>;

HitCounts NoHits() {
    HitCounts counts;
    for (int picks = 1; picks <= kMaxPicks; ++picks) counts[picks].assign(picks + 1, 0);
    return counts;
}

// The draw reads nothing of the picks, so a game's 20 numbers give the hits of every pick count.
void Count(const std::array<bool, 81>& drawn, HitCounts& counts) {
    int hits = 0;
    for (int picks = 1; picks <= kMaxPicks; ++picks) {
        hits += drawn[kPicks[picks - 1]];
        ++counts[picks][hits];
    }
}

struct Games {
    int games = 0;
    std::array<int, 81> drawn{};  // how often each number was drawn
    HitCounts hits = NoHits();
};

// Plays kRuns runs of kGamesPerRun games with all of kPicks picked, reading each game's numbers
// from the state written after it; the game's own count of hits must agree with ours.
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
            std::array<bool, 81> drawn{};
            for (int n : state["draws"]) {
                drawn.at(n) = true;
                ++all.drawn[n];
            }
            Count(drawn, all.hits);
            EXPECT_EQ(state["hits"], std::count_if(std::begin(kPicks), std::end(kPicks), [&](int n) { return drawn[n]; }));
            ++all.games;
        }
    }
    return all;
}

const Games& Played() {
    static const Games games = PlayGames();
    return games;
}

// The game's draw by its rules, written apart from the game's code, over every state the generator can
// be in when a draw starts: the clock's seed sets the middle 16 bits, the low 8 bits are
// whatever the generator left there. Before each number the same seed goes in again (the clock
// stands still inside the draw), and a number drawn before is drawn again.
HitCounts OwnDrawOverEveryState() {
    HitCounts counts = NoHits();
    for (uint64_t middle = 0; middle < 0x10000; ++middle) {
        const double seed = std::bit_cast<double>(middle << 32);  // gives exactly `middle`
        RandomGenerator low;  // walks through all 256 low bytes, one Next at a time
        for (int l = 0; l < 256; ++l, low.Next()) {
            RandomGenerator g = low;
            std::array<bool, 81> drawn{};
            for (int count = 0; count < kDrawCount;) {
                g.Seed(seed);
                const int n = static_cast<int>(g.Next() * 80.0f) + 1;
                if (!drawn[n]) {
                    drawn[n] = true;
                    ++count;
                }
            }
            Count(drawn, counts);
        }
    }
    return counts;
}

const HitCounts& EveryState() {
    static const HitCounts counts = OwnDrawOverEveryState();
    return counts;
}

// Pearson's statistic of `observed` against `expected` (same total), the sparse high end
// (fewer than 5 expected) pooled into its neighbour.
double ChiSquare(const std::vector<double>& observed, const std::vector<double>& expected, int& degrees) {
    std::vector<double> o, e;
    double pooled_o = 0, pooled_e = 0;
    for (std::size_t i = observed.size(); i-- > 0;) {
        pooled_o += observed[i];
        pooled_e += expected[i];
        if (pooled_e >= 5) {
            o.push_back(pooled_o);
            e.push_back(pooled_e);
            pooled_o = pooled_e = 0;
        }
    }
    if (pooled_e > 0) {
        o.back() += pooled_o;
        e.back() += pooled_e;
    }
    double chi = 0;
    for (std::size_t i = 0; i < o.size(); ++i) chi += (o[i] - e[i]) * (o[i] - e[i]) / e[i];
    degrees = static_cast<int>(o.size()) - 1;
    return chi;
}

std::string Show(const std::vector<double>& counts) {
    std::string text;
    for (double c : counts) text += " " + std::to_string(static_cast<long long>(c));
    return text;
}

// Every number is drawn in one game of four. A game draws 20 different numbers, so the counts
// are a sample without replacement: Pearson's statistic over the 80 counts, divided by 1 - 1/4,
// is chi-square with 79 degrees of freedom.
TEST(GameDraws, DrawEveryNumberOneGameInFour) {
    const Games& games = Played();
    const double expected = games.games * kDrawCount / static_cast<double>(kBoardNumbers);
    double chi = 0;
    for (int n = 1; n <= kBoardNumbers; ++n) chi += (games.drawn[n] - expected) * (games.drawn[n] - expected) / expected;
    EXPECT_LT(chi / 0.75, kBound79) << games.games << " games";
}

TEST(GameDraws, OnePickFollowsTheIdealOdds) {
    const Games& games = Played();
    const std::vector<double> expected = {games.games * HitProbability(1, 0).Value(),
                                          games.games * HitProbability(1, 1).Value()};
    int degrees = 0;
    const double chi = ChiSquare(games.hits[1], expected, degrees);
    EXPECT_LT(chi, kBound.at(degrees)) << "by hits" << Show(games.hits[1]);
}

// With 2 to 10 picks the game's draw departs from the ideal odds: its twenty numbers come from
// one seed's walk of the generator's low byte, so some numbers come together more often and
// others less. The games follow the distribution of that draw instead.
TEST(GameDraws, MorePicksFollowTheGamesOwnDraw) {
    const Games& games = Played();
    const HitCounts& own = EveryState();
    for (int picks = 2; picks <= kMaxPicks; ++picks) {
        std::vector<double> expected;
        for (double c : own[picks]) expected.push_back(games.games * c / (1 << 24));
        int degrees = 0;
        const double chi = ChiSquare(games.hits[picks], expected, degrees);
        EXPECT_LT(chi, kBound.at(degrees)) << picks << " picks, by hits" << Show(games.hits[picks]) << ": chi-square "
                                           << chi << " on " << degrees;
    }
    // The departure itself, as the enumeration shows it: 4 hits of the first 4 picks come in
    // 23758 of the 2^24 states, not the 0.0031 of an ideal draw.
    EXPECT_EQ(own[4][4], 23758);
    EXPECT_NEAR(HitProbability(4, 4).Value(), 0.0031, 0.00005);
}

// The odds that --odds --picks prints, with every starting state weighing alike instead of by
// the clock, are this enumeration: for the first n picks, n from 1 to 10.
TEST(GameDraws, PicksOddsWithEveryStateAlikeAreTheEnumeration) {
    const std::vector<uint32_t> alike(kSeeds, 1);
    for (int picks = 1; picks <= kMaxPicks; ++picks) {
        const std::vector<uint64_t> hits = OwnDrawHits(std::span(kPicks, picks), alike);
        ASSERT_EQ(hits.size(), EveryState()[picks].size()) << picks;
        for (std::size_t h = 0; h < hits.size(); ++h)
            EXPECT_EQ(hits[h], static_cast<uint64_t>(EveryState()[picks][h])) << picks << " picks, " << h << " hits";
    }
}

// 100,000 games with the picks 5, 17, 23, 34 at bet 1, each drawn at a clock uniform over the
// day, played in kProcesses processes at once. The same games' draws give the hits of the
// first 7 of kPicks as well.
constexpr int kProcesses = 8;
constexpr int kGamesEach = 12'500;
constexpr int kFour[] = {5, 17, 23, 34};
constexpr int kSeven = 7;

struct Tally {
    std::array<uint64_t, 5> four{};            // by the game's own count of hits
    std::array<uint64_t, kSeven + 1> seven{};  // by hits among the first 7 of kPicks
};

Tally PlayFromSpreadClocks(int process) {
    Session<HeadlessBackend> session(PlatformSetup{}, Script{}, 0, std::nullopt, nullptr);
    game = GameState{};
    ReadBoardLines();
    DrawBoard();
    for (int i = 0; i < 4; ++i) game.picks[i + 1] = static_cast<int16_t>(kFour[i]);
    game.pick_count = 4;
    game.bet = 1;
    ShowPicks();
    std::mt19937_64 random(static_cast<uint64_t>(process) + 1);
    std::uniform_int_distribution<int64_t> hundredths(0, kHundredthsPerDay - 1);
    Tally tally;
    for (int g = 0; g < kGamesEach; ++g) {
        // A wait of whole hundredths, uniform over a day: whatever the clock was, the draw's is
        // uniform over the day.
        session.backend.WaitUntil(session.backend.NowMicros() + hundredths(random) * 10'000);
        game.credits = 200;
        PlayRound();
        ++tally.four.at(game.hits);
        int seven = 0;
        for (int i = 1; i <= kDrawCount; ++i) seven += std::count(kPicks, kPicks + kSeven, game.draws[i]);
        ++tally.seven[seven];
    }
    return tally;
}

Tally PlayInProcesses() {
    std::vector<std::pair<pid_t, int>> children;
    for (int p = 0; p < kProcesses; ++p) {
        int fds[2];
        if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const Tally t = PlayFromSpreadClocks(p);
            const bool written = write(fds[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
            _exit(written ? 0 : 1);
        }
        close(fds[1]);
        children.emplace_back(pid, fds[0]);
    }
    Tally all;
    for (const auto& [pid, fd] : children) {
        Tally t;
        EXPECT_EQ(read(fd, &t, sizeof t), static_cast<ssize_t>(sizeof t));
        close(fd);
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (std::size_t h = 0; h < t.four.size(); ++h) all.four[h] += t.four[h];
        for (std::size_t h = 0; h < t.seven.size(); ++h) all.seven[h] += t.seven[h];
    }
    return all;
}

// Games by hits against what the binary prints for the picks, chances and return: within
// sampling error of the game's own draw, and far beyond it from the ideal draw.
template <std::size_t N>
void ExpectThePrintedOdds(const std::array<uint64_t, N>& games_by_hits, const std::string& picks) {
    const test::ShellRun run = test::RunShell("'" KENO_BINARY "' --odds --json --picks " + picks);
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json odds = nlohmann::json::parse(run.output);
    ASSERT_EQ(odds["hits"].size(), N);
    const double games = kProcesses * kGamesEach;
    std::vector<double> observed, own, ideal;
    double won = 0, mean = 0, square = 0;
    for (std::size_t h = 0; h < N; ++h) {
        const nlohmann::json& c = odds["hits"][h];
        const double p = c["game"]["value"], multiplier = c["multiplier"];
        observed.push_back(static_cast<double>(games_by_hits[h]));
        own.push_back(games * p);
        ideal.push_back(games * c["ideal"]["value"].get<double>());
        won += multiplier * static_cast<double>(games_by_hits[h]);
        mean += p * multiplier;
        square += p * multiplier * multiplier;
    }
    EXPECT_NEAR(mean, odds["return_to_player"]["game"]["value"].get<double>(), 1e-12);
    int degrees = 0;
    const double chi_own = ChiSquare(observed, own, degrees);
    EXPECT_LT(chi_own, kBound.at(degrees)) << picks << " by hits" << Show(observed) << ": chi-square " << chi_own;
    const double chi_ideal = ChiSquare(observed, ideal, degrees);
    EXPECT_GT(chi_ideal, kBound.at(degrees)) << picks << " by hits" << Show(observed) << ": chi-square " << chi_ideal;
    // The return: five standard errors of the mean win are exceeded about once in two million.
    const double error = std::sqrt((square - mean * mean) / games);
    EXPECT_NEAR(won / games, mean, 5 * error) << picks;
}

TEST(GameDraws, GamesFromClocksSpreadOverTheDayFollowThePrintedOdds) {
    const Tally tally = PlayInProcesses();
    ExpectThePrintedOdds(tally.four, "5,17,23,34");
    ExpectThePrintedOdds(tally.seven, "5,17,23,34,41,48,56");
}

}  // namespace
}  // namespace keno
