// The game's own draws, over many whole games played headless, by chi-square tests: against
// the exact odds of an ideal draw where the game follows them (each number one game in four,
// the hits of one pick), and against the exact distribution of the game's own draw for 2 to 10
// picks; and games from clocks spread uniformly over the day against the odds that
// keno --odds --picks prints: 100,000 first games of a session against the first game's,
// 100,000 whole games and 20,000,000 draws one after another against long play's. Fixed clocks
// and seeds make every run play the same games; each chi-square bound is one that a draw
// following its distribution exceeds once in a million.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "board/board.h"
#include "odds/odds.h"
#include "odds/own_draw.h"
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

// The draws from every starting state that --odds --picks works out, with every state weighing
// alike instead of by the clock, are this enumeration: for the first n picks, n from 1 to 10.
TEST(GameDraws, PicksOddsWithEveryStateAlikeAreTheEnumeration) {
    const std::vector<uint32_t> alike(kSeeds, 1);
    for (int picks = 1; picks <= kMaxPicks; ++picks) {
        const OwnDrawByLowByte own = OwnDrawFromEveryState(std::span(kPicks, picks), alike);
        ASSERT_EQ(own.hits[0].size(), EveryState()[picks].size()) << picks;
        for (std::size_t h = 0; h < own.hits[0].size(); ++h) {
            uint64_t all = 0;
            for (const std::vector<uint64_t>& by_hits : own.hits) all += by_hits[h];
            EXPECT_EQ(all, static_cast<uint64_t>(EveryState()[picks][h])) << picks << " picks, " << h << " hits";
        }
    }
}

// The games below count the hits of the picks 5, 17, 23, 34 and, from the same draws, of the
// first 7 of kPicks. Their clocks are uniform over the day: before each game a wait of whole
// hundredths, uniform over a day, so that whatever the clock was, the draw's is uniform.
constexpr int kProcesses = 8;
constexpr int kFour[] = {5, 17, 23, 34};
constexpr int kSeven = 7;

struct Tally {
    std::array<uint64_t, 5> four{};            // by hits among kFour
    std::array<uint64_t, kSeven + 1> seven{};  // by hits among the first 7 of kPicks
    uint64_t miscounted = 0;                   // whole games whose own count of hits is not ours
};

// The hits of the draw in game.draws, counted into `tally`; returns those among kFour.
int CountDraw(Tally& tally) {
    int four = 0, seven = 0;
    for (int i = 1; i <= kDrawCount; ++i) {
        four += std::count(std::begin(kFour), std::end(kFour), game.draws[i]);
        seven += std::count(kPicks, kPicks + kSeven, game.draws[i]);
    }
    ++tally.four[four];
    ++tally.seven[seven];
    return four;
}

void WaitUniformOverADay(PlatformRun<HeadlessBackend>& session, std::mt19937_64& random) {
    std::uniform_int_distribution<int64_t> hundredths(0, kHundredthsPerDay - 1);
    session.backend.WaitUntil(session.backend.NowMicros() + hundredths(random) * 10'000);
}

// Runs play(p) for p from 0 to kProcesses - 1, each in a process of its own, all at once. A
// failed expectation in a child would go unseen, so play reports everything in its result.
template <typename Result>
std::vector<Result> InProcesses(Result (*play)(int process)) {
    std::vector<std::pair<pid_t, int>> children;
    for (int p = 0; p < kProcesses; ++p) {
        int fds[2];
        if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const Result r = play(p);
            const bool written = write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
            _exit(written ? 0 : 1);
        }
        close(fds[1]);
        children.emplace_back(pid, fds[0]);
    }
    std::vector<Result> results;
    for (const auto& [pid, fd] : children) {
        Result r{};
        EXPECT_EQ(read(fd, &r, sizeof r), static_cast<ssize_t>(sizeof r));
        close(fd);
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        results.push_back(r);
    }
    return results;
}

Tally Sum(const std::vector<Tally>& tallies) {
    Tally all;
    for (const Tally& t : tallies) {
        for (std::size_t h = 0; h < t.four.size(); ++h) all.four[h] += t.four[h];
        for (std::size_t h = 0; h < t.seven.size(); ++h) all.seven[h] += t.seven[h];
        all.miscounted += t.miscounted;
    }
    return all;
}

// What the binary prints for the picks, as JSON.
nlohmann::json PrintedOdds(const std::string& picks) {
    const test::ShellRun run = test::RunShell("'" KENO_BINARY "' --odds --json --picks " + picks);
    EXPECT_EQ(run.status, 0) << run.output;
    return nlohmann::json::parse(run.output);
}

// The games expected by hits at the column ("ideal", "first_game" or "long_play") of the odds.
std::vector<double> Expected(const nlohmann::json& odds, const char* column, double games) {
    std::vector<double> expected;
    for (const nlohmann::json& c : odds["hits"]) expected.push_back(games * c[column]["value"].get<double>());
    return expected;
}

// Games by hits against what the binary prints for the picks: within sampling error of
// `column`, the chance and the return, never a catch that it says never comes; and far from
// each of `others`.
template <std::size_t N>
void ExpectThePrintedOdds(const std::array<uint64_t, N>& games_by_hits, const std::string& picks, const char* column,
                          std::initializer_list<const char*> others) {
    const nlohmann::json odds = PrintedOdds(picks);
    ASSERT_EQ(odds["hits"].size(), N);
    double games = 0;
    for (uint64_t g : games_by_hits) games += static_cast<double>(g);
    std::vector<double> observed;
    double won = 0, mean = 0, square = 0;
    for (std::size_t h = 0; h < N; ++h) {
        const nlohmann::json& c = odds["hits"][h];
        const double p = c[column]["value"], multiplier = c["multiplier"];
        observed.push_back(static_cast<double>(games_by_hits[h]));
        if (p == 0) {
            EXPECT_EQ(games_by_hits[h], 0u) << picks << ": " << h << " hits never come at " << column;
        }
        won += multiplier * static_cast<double>(games_by_hits[h]);
        mean += p * multiplier;
        square += p * multiplier * multiplier;
    }
    EXPECT_NEAR(mean, odds["return_to_player"][column]["value"].get<double>(), 1e-12);
    int degrees = 0;
    const double chi = ChiSquare(observed, Expected(odds, column, games), degrees);
    EXPECT_LT(chi, kBound.at(degrees)) << picks << " by hits" << Show(observed) << ": chi-square " << chi << " against "
                                       << column;
    for (const char* other : others) {
        const double chi_other = ChiSquare(observed, Expected(odds, other, games), degrees);
        EXPECT_GT(chi_other, kBound.at(degrees))
            << picks << " by hits" << Show(observed) << ": chi-square " << chi_other << " against " << other;
    }
    // The return: five standard errors of the mean win are exceeded about once in two million.
    const double error = std::sqrt((square - mean * mean) / games);
    EXPECT_NEAR(won / games, mean, 5 * error) << picks;
}

// 100,000 whole games at bet 1 with the picks 5, 17, 23, 34, one after another in each of
// kProcesses processes: long play, but for each process's first few thousand games, which
// weigh too little to show here.
constexpr int kGamesEach = 12'500;

Tally PlayFromSpreadClocks(int process) {
    PlatformRun<HeadlessBackend> session(PlatformSetup{}, Script{}, 0, std::nullopt, nullptr);
    game = GameState{};
    ReadBoardLines();
    DrawBoard();
    for (int i = 0; i < 4; ++i) game.picks[i + 1] = static_cast<int16_t>(kFour[i]);
    game.pick_count = 4;
    game.bet = 1;
    ShowPicks();
    std::mt19937_64 random(static_cast<uint64_t>(process) + 1);
    Tally tally;
    for (int g = 0; g < kGamesEach; ++g) {
        WaitUniformOverADay(session, random);
        game.credits = 200;
        PlayRound();
        if (CountDraw(tally) != game.hits) ++tally.miscounted;
    }
    return tally;
}

TEST(GameDraws, GamesFromClocksSpreadOverTheDayFollowThePrintedOdds) {
    const Tally tally = Sum(InProcesses(PlayFromSpreadClocks));
    EXPECT_EQ(tally.miscounted, 0u);
    ExpectThePrintedOdds(tally.four, "5,17,23,34", "long_play", {"ideal"});
    ExpectThePrintedOdds(tally.seven, "5,17,23,34,41,48,56", "long_play", {"ideal"});
}

// 100,000 first games of a session: each from the generator's starting state, as after a fresh
// start (OwnDraw.TheFirstGameDrawsFromTheStartingLowByte plays whole headless runs to show
// that the first game draws from it), DrawNumbers itself at a clock uniform over the day.
TEST(GameDraws, FirstGamesFollowTheFirstGameOdds) {
    PlatformRun<HeadlessBackend> session(PlatformSetup{}, Script{}, 0, std::nullopt, nullptr);
    game = GameState{};
    std::mt19937_64 random(29);
    Tally tally;
    for (int g = 0; g < 100'000; ++g) {
        session.platform.random = RandomGenerator{};
        WaitUniformOverADay(session, random);
        DrawNumbers();
        CountDraw(tally);
    }
    ExpectThePrintedOdds(tally.four, "5,17,23,34", "first_game", {"ideal", "long_play"});
    ExpectThePrintedOdds(tally.seven, "5,17,23,34,41,48,56", "first_game", {"ideal", "long_play"});
}

// Long play: 20,000,000 games one after another, 2,500,000 in each of kProcesses processes,
// each DrawNumbers itself on a headless platform whose generator goes on from the game before.
// Only the draw is played: nothing else in a game calls Random, so the draws are those of
// whole games. The batches of 100,000 games are far longer than the low byte takes to forget
// where it was (a few thousand games), so their frequencies are as good as independent.
constexpr int kLongGamesEach = 2'500'000;
constexpr int kBatchesEach = 25;

struct LongRun {
    Tally tally;
    std::array<uint32_t, kBatchesEach> all_four{};  // games with 4 of kFour, by batch
};

LongRun PlayOneAfterAnother(int process) {
    PlatformRun<HeadlessBackend> session(PlatformSetup{}, Script{}, 0, std::nullopt, nullptr);
    game = GameState{};
    std::mt19937_64 random(static_cast<uint64_t>(process) + 101);
    LongRun run;
    for (int g = 0; g < kLongGamesEach; ++g) {
        WaitUniformOverADay(session, random);
        DrawNumbers();
        if (CountDraw(run.tally) == 4) ++run.all_four[g / (kLongGamesEach / kBatchesEach)];
    }
    return run;
}

TEST(GameDraws, LongPlayFollowsTheLongPlayOdds) {
    const std::vector<LongRun> runs = InProcesses(PlayOneAfterAnother);
    std::vector<Tally> tallies;
    std::vector<double> batches;  // the frequency of 4 of 4 in each batch
    for (const LongRun& r : runs) {
        tallies.push_back(r.tally);
        for (uint32_t n : r.all_four) batches.push_back(n / static_cast<double>(kLongGamesEach / kBatchesEach));
    }
    const Tally tally = Sum(tallies);
    const nlohmann::json odds = PrintedOdds("5,17,23,34");
    const double long_play = odds["hits"][4]["long_play"]["value"];

    // The frequency of 4 of 4 and its own 99 % interval, from the spread of the batches (t at
    // 199 degrees of freedom).
    const double n = static_cast<double>(batches.size());
    const double mean = std::accumulate(batches.begin(), batches.end(), 0.0) / n;
    double square = 0;
    for (double b : batches) square += (b - mean) * (b - mean);
    const double half_width = 2.601 * std::sqrt(square / (n - 1) / n);
    EXPECT_NEAR(mean, long_play, half_width) << "4 of 4 came " << mean << " of the time";
    // The low byte taken as uniform over all 256 gives 4 of 4 more often, far outside it.
    const std::vector<uint32_t> weights = SeedWeightsOfTheDay();
    const OwnDrawByLowByte own = OwnDrawFromEveryState(kFour, weights);
    std::vector<double> uniform(5);
    const double games = static_cast<double>(kProcesses) * kLongGamesEach;
    for (const std::vector<uint64_t>& by_hits : own.hits)
        for (std::size_t h = 0; h < by_hits.size(); ++h) uniform[h] += games * by_hits[h] / (8'640'000.0 * 256);
    EXPECT_GT(std::fabs(uniform[4] / games - mean), 4 * half_width) << uniform[4] / games;

    // By hits: the uniform low byte is rejected; long play is not.
    std::vector<double> observed(tally.four.begin(), tally.four.end());
    int degrees = 0;
    const double chi_uniform = ChiSquare(observed, uniform, degrees);
    EXPECT_GT(chi_uniform, kBound.at(degrees)) << "by hits" << Show(observed) << ": chi-square " << chi_uniform;
    const double chi_long = ChiSquare(observed, Expected(odds, "long_play", games), degrees);
    EXPECT_LT(chi_long, kBound.at(degrees)) << "by hits" << Show(observed) << ": chi-square " << chi_long;
}

}  // namespace
}  // namespace keno
