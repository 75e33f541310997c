// The statistics of a session: the observed figures of hand-made games, the expected ones
// against the odds of --odds --picks (the first game exactly, late games as long play), the
// chain stepped game by game against its powers, the JSON document, and the result of a real
// headless game against its state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "odds/odds.h"
#include "odds/own_draw.h"
#include "platform/day_clock.h"
#include "scenario.h"
#include "session/game_result.h"
#include "session/session_odds.h"
#include "session/statistics.h"
#include "session/statistics_json.h"
#include "state/game_state.h"

namespace keno {

// Stands outside the unnamed namespace because argument-dependent lookup for a keno::Fraction
// searches keno itself and passes over functions in an unnamed namespace inside it.
void PrintTo(const Fraction& f, std::ostream* out) { *out << f.numerator << "/" << f.denominator; }

namespace {

// One model of the own draw for all the cases of a process.
SessionOdds& Odds() {
    // Built on the first call and then shared, so the cases do not each work the model out again.
    static SessionOdds odds;
    return odds;
}

using Draw = std::array<int, kDrawCount>;

// The last number is first + (kDrawCount - 1) * step: Numbers(4, 4) ends at 4 + 19 * 4 = 80.
// Nothing checks the range, so the caller has to keep it on the board.
Draw Numbers(int first, int step) {
    Draw draw{};
    for (int i = 0; i < kDrawCount; ++i) draw[i] = first + i * step;
    return draw;
}

// The overlaps of these draws decide the expected counts below: kLow and kHigh share no number,
// nor do kOdd and kEvery4, while 80 is in both kHigh and kEvery4.
const Draw kLow = Numbers(1, 1);     // 1 to 20
const Draw kHigh = Numbers(61, 1);   // 61 to 80
const Draw kOdd = Numbers(1, 2);     // 1, 3, ..., 39
const Draw kEvery4 = Numbers(4, 4);  // 4, 8, ..., 80

// Only what a player and the draw decide; number, hits, win and credits follow from it in
// PlatformRun.
struct Played {
    std::vector<int> picks;
    int bet;
    Draw draw;
};

// The games one after another from the session's start, each result worked out from the tests'
// own pay table.
std::vector<GameResult> PlatformRun(const std::vector<Played>& games) {
    std::vector<GameResult> results;
    int32_t credits = kStartCredits;
    for (const Played& g : games) {
        GameResult r;
        // Games count from 1 without gaps, which SessionStatistics::Add insists on.
        r.number = static_cast<int>(results.size()) + 1;
        r.picks = g.picks;
        r.bet = g.bet;
        r.draws = g.draw;
        // Counted over the picks, so no picks give 0 hits and a pick off the board adds nothing.
        r.hits = static_cast<int>(std::count_if(g.picks.begin(), g.picks.end(), [&](int n) {
            return std::find(g.draw.begin(), g.draw.end(), n) != g.draw.end();
        }));
        r.win = test::PaidMultiplier(static_cast<int>(g.picks.size()), r.hits) * g.bet;
        r.credits_before = credits;
        // The win is the full payout and the bet is charged either way: from 200 credits, a bet of
        // 2 on 1 of 1 wins 3 * 2 = 6 and leaves 204.
        credits += r.win - g.bet;
        r.credits_after = credits;
        results.push_back(r);
    }
    return results;
}

// The results must be a session from its first game on, in order; Add throws otherwise.
SessionStatistics Fed(const std::vector<GameResult>& results) {
    SessionStatistics statistics(Odds());
    for (const GameResult& r : results) statistics.Add(r);
    return statistics;
}

// Takes an optional so that it serves figures with and without an exact value. It writes the same
// "3/1" form as the JSON document, which lets the tests below compare the two directly.
std::string Text(const std::optional<Fraction>& f) {
    return f ? std::to_string(f->numerator) + "/" + std::to_string(f->denominator) : "none";
}

// A session and the figures worked out for it by hand, so that the statistics are not checked
// against their own arithmetic.
struct ObservedCase {
    const char* name;
    std::vector<Played> games;
    int64_t total_bet, total_won;
    int32_t biggest_win;
    // One entry more than there are games, since the starting credits come first.
    std::vector<int32_t> credits;
    // Games are grouped by how many numbers were picked, not by which: {80} and {79} count
    // together as two games of one pick.
    int picks, games_with_picks;
    std::vector<int> came;      // by hits, with the last game's number of picks
    // Total won over total bet in lowest terms, so 6 won on a bet of 2 is "3/1".
    std::string so_far;         // the return, exactly
    std::vector<int> drawn_of;  // the draws of the numbers 1, 2, 40, 61 and 80
};

// Makes a failing case show its name instead of the bytes of the struct.
void PrintTo(const ObservedCase& c, std::ostream* out) { *out << c.name; }

class Observed : public testing::TestWithParam<ObservedCase> {};

TEST_P(Observed, CountsWhatTheGamesGave) {
    const ObservedCase& c = GetParam();
    const SessionStatistics s = Fed(PlatformRun(c.games));
    EXPECT_EQ(s.Games(), static_cast<int>(c.games.size()));
    EXPECT_EQ(s.TotalBet(), c.total_bet);
    EXPECT_EQ(s.TotalWon(), c.total_won);
    EXPECT_EQ(s.BiggestWin(), c.biggest_win);
    EXPECT_EQ(s.Credits(), c.credits);
    EXPECT_EQ(s.CurrentPicks(), c.picks);
    EXPECT_EQ(s.GamesWithCurrentPicks(), c.games_with_picks);
    const std::vector<CatchRow> rows = s.Catches();
    // One row for each possible number of hits, 0 included, so three picks give four rows and a
    // game without picks gives one.
    ASSERT_EQ(rows.size(), c.came.size());
    for (std::size_t h = 0; h < rows.size(); ++h) {
        EXPECT_EQ(rows[h].hits, static_cast<int>(h));
        EXPECT_EQ(rows[h].multiplier, test::PaidMultiplier(c.picks, static_cast<int>(h)));
        EXPECT_EQ(rows[h].came, c.came[h]) << h;
        // The share is out of the games with the current number of picks, not of the whole
        // session: one catch in the three games of three picks is 1/3.
        EXPECT_EQ(rows[h].share.exact, Reduced(c.came[h], c.games_with_picks)) << h;
        EXPECT_EQ(rows[h].expected_ideal.exact, HitProbability(c.picks, static_cast<int>(h))) << h;
    }
    // The return may be read without a check because each case has at least one game with a bet; a
    // new session has none.
    EXPECT_EQ(Text(s.Return().so_far->exact), c.so_far);
    const std::vector<NumberRow> numbers = s.Numbers();
    ASSERT_EQ(numbers.size(), 80u);
    std::vector<int> drawn_of;
    // The rows run from number 1 upwards, so number n sits at index n - 1.
    for (int n : {1, 2, 40, 61, 80}) drawn_of.push_back(numbers[n - 1].drawn);
    EXPECT_EQ(drawn_of, c.drawn_of);
    // The results are worked out afresh for this comparison, which shows that the statistics kept
    // them unchanged and in order.
    EXPECT_EQ(s.Results(), PlatformRun(c.games));
}

// In PicksChanged the bets are 4 + 1 + 2 + 1 = 8 and the wins 3200 + 3 + 4 + 0 = 3207. The last
// game has one pick, so only the games on 80 and 79 enter the catches, one hit and one miss: {1,
// 1}. Number 80 came in kHigh once and in kEvery4 twice, which gives the 3 at the end of its
// draws.
INSTANTIATE_TEST_SUITE_P(
    Sessions, Observed,
    testing::Values(
        // 1 of 1 pays 3 times the bet of 2.
        ObservedCase{"OneWinningGame", {{{5}, 2, kLow}}, 2, 6, 6, {200, 204}, 1, 1, {0, 1}, "3/1", {1, 1, 0, 0, 0}},
        // 2 of 3 pays 2, 1 of 3 nothing, 3 of 3 pays 40.
        ObservedCase{"ThreeGamesOfThreePicks",
                     {{{1, 2, 30}, 1, kLow}, {{1, 2, 30}, 1, kHigh}, {{1, 2, 30}, 3, {1, 2, 30, 41, 42, 43, 44, 45, 46, 47,
                                                                                     48, 49, 50, 51, 52, 53, 54, 55, 56, 57}}},
                     5, 122, 120, {200, 201, 200, 317}, 3, 3, {1, 0, 1, 1}, "122/5", {2, 2, 0, 1, 1}},
        // The catches follow the last game's number of picks and count only its games.
        ObservedCase{"PicksChanged",
                     {{{1, 3, 5, 7, 9}, 4, kOdd}, {{80}, 1, kHigh}, {{10, 20, 30, 40}, 2, kEvery4}, {{79}, 1, kEvery4}},
                     8, 3207, 3200, {200, 3396, 3398, 3400, 3399}, 1, 2, {1, 1}, "3207/8", {1, 0, 2, 1, 3}},
        // A game with no picks: no hits, no win, the bet charged.
        ObservedCase{"NoPicks", {{{}, 3, kEvery4}}, 3, 0, 0, {200, 197}, 0, 1, {1}, "0/1", {0, 0, 1, 0, 1}}),
    [](const testing::TestParamInfo<ObservedCase>& info) { return std::string(info.param.name); });

TEST(Statistics, TakesTheGamesInTheirOrderOnly) {
    std::vector<GameResult> results = PlatformRun({{{5}, 1, kLow}, {{5}, 1, kLow}});
    SessionStatistics s(Odds());
    // A valid result, but it is game 2 and no game 1 has been added.
    EXPECT_THROW(s.Add(results[1]), std::invalid_argument);
    s.Add(results[0]);
    EXPECT_THROW(s.Add(results[0]), std::invalid_argument);
    // The number is now the right one, so only the hits can be refused: two hits with a single
    // pick.
    results[1].hits = 2;
    EXPECT_THROW(s.Add(results[1]), std::invalid_argument);
    // Three refusals and one accepted game: a refused result must leave the count as it was.
    EXPECT_EQ(s.Games(), 1);
}

// With nothing bet there is no return to divide out, so these figures are absent, not zero. The
// credits already hold their first entry.
TEST(Statistics, ANewSessionHasOnlyItsStartingCredits) {
    const SessionStatistics s(Odds());
    EXPECT_EQ(s.Credits(), std::vector<int32_t>{200});
    EXPECT_FALSE(s.CurrentPicks());
    EXPECT_TRUE(s.Catches().empty());
    EXPECT_FALSE(s.Return().so_far);
    EXPECT_FALSE(s.Return().expected_own_draw);
    EXPECT_FALSE(s.Return().expected_ideal);
}

// A session of one game is the first game of --odds --picks, exactly.
class FirstGame : public testing::TestWithParam<std::vector<int>> {};

TEST_P(FirstGame, IsExactlyTheFirstGameOfTheOdds) {
    const std::vector<int>& picks = GetParam();
    const PicksOdds odds = OddsForPicks(picks);
    // The bet and the draw do not matter here: the expected figures depend on the picks and on the
    // game's place in the session.
    const SessionStatistics s = Fed(PlatformRun({{picks, 2, kLow}}));
    const std::vector<CatchRow> rows = s.Catches();
    ASSERT_EQ(rows.size(), odds.by_hits.size());
    for (std::size_t h = 0; h < rows.size(); ++h) {
        EXPECT_EQ(rows[h].expected_own_draw.exact, odds.by_hits[h].first_game) << h;
        // Compared for equality, not nearness, because a single game's value is the exact fraction
        // converted once, with no averaging in between.
        EXPECT_EQ(rows[h].expected_own_draw.value, odds.by_hits[h].first_game.Value()) << h;
        EXPECT_EQ(rows[h].expected_ideal.exact, odds.by_hits[h].ideal) << h;
        EXPECT_EQ(rows[h].multiplier, odds.by_hits[h].multiplier) << h;
    }
    EXPECT_EQ(s.Return().expected_own_draw->exact, odds.first_game_return);
    EXPECT_EQ(s.Return().expected_ideal->exact, odds.ideal_return);
}

// No picks is the edge with a single row of 0 hits. One set is out of order, as a player may pick.
INSTANTIATE_TEST_SUITE_P(PickSets, FirstGame,
                         testing::Values(std::vector<int>{}, std::vector<int>{7}, std::vector<int>{41, 5, 23, 17, 34},
                                         std::vector<int>{5, 17, 23, 34, 41, 48, 56, 62, 71, 80}),
                         [](const testing::TestParamInfo<std::vector<int>>& info) {
                             // The name comes from the size alone, so two sets of the same size
                             // would clash; googletest needs distinct names within a suite.
                             return std::to_string(info.param.size()) + "Picks";
                         });

// A pick off the board, which a picks file can hold, is never drawn.
TEST(Statistics, APickOffTheBoardNeverHits) {
    // With 99 impossible to draw, the four picks catch 0 to 3 numbers exactly as often as the
    // other three do alone, so the odds of those three serve as the reference.
    const PicksOdds odds = OddsForPicks(std::vector<int>{12, 30, 64});
    const std::vector<CatchRow> rows = Fed(PlatformRun({{{99, 12, 30, 64}, 2, kLow}})).Catches();
    ASSERT_EQ(rows.size(), 5u);
    for (int h = 0; h <= 3; ++h) EXPECT_EQ(rows[h].expected_own_draw.exact, odds.by_hits[h].first_game) << h;
    // Four hits would need the 99, so the chance is zero. The multiplier next to it still belongs
    // to 4 of 4, since the pay table goes by the number of picks.
    EXPECT_EQ(rows[4].expected_own_draw.exact, Fraction{});
    EXPECT_EQ(rows[4].multiplier, 100);
}

// The chain of the low byte, rows adding up to 1, raised to the power 2^squarings.
std::vector<double> ChainPower(const std::vector<std::array<uint64_t, kLowBytes>>& next, int squarings) {
    std::vector<double> m(kLowBytes * kLowBytes);
    // Stored row by row: entry i * kLowBytes + j is the chance that a game starting at low byte i
    // leaves low byte j. The counts in `next` are out of the hundredths of a day, hence the
    // division.
    for (int i = 0; i < kLowBytes; ++i)
        for (int j = 0; j < kLowBytes; ++j) m[i * kLowBytes + j] = static_cast<double>(next[i][j]) / kHundredthsPerDay;
    // Each pass multiplies the matrix by itself and so doubles the number of games it spans: 12
    // passes cover 4096 games, and 0 passes leave the single step.
    for (int s = 0; s < squarings; ++s) {
        // A separate, zeroed matrix is needed because each entry is a running sum and `m` is still
        // being read until the last one is done.
        std::vector<double> product(m.size());
        // With k outside j the inner loop runs along rows of both matrices, which suits the cache
        // better than stepping down a column.
        for (int i = 0; i < kLowBytes; ++i)
            for (int k = 0; k < kLowBytes; ++k)
                for (int j = 0; j < kLowBytes; ++j) product[i * kLowBytes + j] += m[i * kLowBytes + k] * m[k * kLowBytes + j];
        m = std::move(product);
    }
    return m;
}

// Row i of a power holds the chances of each low byte after that many games, given a start at i.
LowByteChances RowOf(const std::vector<double>& m, int row) {
    LowByteChances chances{};
    std::copy_n(m.begin() + row * kLowBytes, kLowBytes, chances.begin());
    return chances;
}

// A game 2^20 games into a session catches as long play does.
TEST(LongPlay, AGameFarOnCatchesAsLongPlay) {
    const std::vector<int> picks = {5, 17, 23, 34, 41, 48, 56};
    const PicksOdds odds = OddsForPicks(picks);
    const OwnDrawByLowByte own = OwnDrawFromEveryState(picks, SeedWeightsOfTheDay());
    // Row StartingLowByte() of the chain after 2^20 games: where a session's generator is likely
    // to stand by then.
    const LowByteChances far = RowOf(ChainPower(own.next, 20), StartingLowByte());
    // Weighs the catches from each low byte by the chance of starting there, which is the
    // calculation under test.
    const std::vector<double> catches = SessionOdds::CatchChances(Odds().Catches(picks), far);
    ASSERT_EQ(catches.size(), odds.by_hits.size());
    // Near, not equal: the power is a finite number of games and is summed in doubles.
    for (std::size_t h = 0; h < catches.size(); ++h) EXPECT_NEAR(catches[h], odds.by_hits[h].long_play, 1e-9) << h;
}

// Each number's chance in long play is the long play of it picked alone.
TEST(LongPlay, EachNumberIsDrawnAsLongPlayOfItAlone) {
    // No game has been added, as these chances do not depend on the ones played.
    const std::vector<NumberRow> numbers = SessionStatistics(Odds()).Numbers();
    for (int n : {1, 33, 80}) {
        const PicksOdds odds = OddsForPicks(std::vector<int>{n});
        // With a single pick, one hit means that the number was drawn, so by_hits[1] is its
        // chance.
        EXPECT_NEAR(numbers[n - 1].chance_long_play, odds.by_hits[1].long_play, 1e-15) << n;
    }
    double all = 0;
    for (const NumberRow& row : numbers) {
        // The row's distance from the first one gives its index, which ties the order to the
        // number: index 0 holds number 1.
        EXPECT_EQ(row.number, static_cast<int>(&row - numbers.data()) + 1);
        // An even draw would give 20 / 80 = 0.25; the game's own draw has to come close but is not
        // held to it exactly.
        EXPECT_NEAR(row.chance_long_play, 0.25, 1e-5) << row.number;
        all += row.chance_long_play;
    }
    // The chances of being drawn add up to the expected count of numbers in a draw, which is fixed
    // at kDrawCount.
    EXPECT_NEAR(all, kDrawCount, 1e-9);
}

// Stepped one game at a time, the chain comes where its power takes it.
TEST(LongPlay, StepsGameByGameAsThePowersOfTheChain) {
    // Built with no picks because only `next` is used, and where the draws leave the low byte does
    // not depend on what was picked.
    const OwnDrawByLowByte own = OwnDrawFromEveryState(std::vector<int>{}, SeedWeightsOfTheDay());
    const LowByteChances power = RowOf(ChainPower(own.next, 12), StartingLowByte());
    LowByteChances stepped = SessionOdds::FirstGame();
    // The 4096 steps must match the 12 squarings above, 2^12; change one and the other has to
    // follow.
    for (int game = 0; game < 4096; ++game) stepped = Odds().NextGame(stepped);
    // Adds up the differences over the low bytes, so that many tiny errors count together and not
    // just the largest.
    double distance = 0;
    for (int low = 0; low < kLowBytes; ++low) distance += std::fabs(stepped[low] - power[low]);
    EXPECT_LT(distance, 1e-12);
}

// The second game of a session starts from where the first game's draws leave the low byte:
// its chances worked out exactly, and the mean of the two games' beside the catches.
TEST(Statistics, TheSecondGameStartsWhereTheFirstLeft) {
    const std::vector<int> picks = {3, 13, 23, 33};
    const OwnDrawByLowByte own = OwnDrawFromEveryState(picks, SeedWeightsOfTheDay());
    // The second game has the same picks in another order, which must not matter, and a different
    // bet, so that weighing by bets shows in the return.
    const SessionStatistics s = Fed(PlatformRun({{picks, 1, kLow}, {{33, 3, 23, 13}, 2, kHigh}}));
    const std::vector<CatchRow> rows = s.Catches();
    ASSERT_EQ(rows.size(), picks.size() + 1);
    const uint8_t first = StartingLowByte();
    const double day = kHundredthsPerDay;
    double multiplier1 = 0, multiplier2 = 0;
    for (std::size_t h = 0; h <= picks.size(); ++h) {
        uint64_t second = 0;  // out of the day's hundredths squared
        // Follows each low byte the first game can leave and the chance of h hits from there. Both
        // factors are counts out of 8,640,000 hundredths, so the sum stays within that number
        // squared, about 7.5e13, and fits in 64 bits.
        for (int low = 0; low < kLowBytes; ++low) second += own.next[first][low] * own.hits[low][h];
        // The second count is divided by the day twice, once for the step between the games and
        // once for the hits.
        const double p1 = own.hits[first][h] / day, p2 = second / day / day;
        // Each game counts once here whatever its bet, so it is the plain mean of the two.
        EXPECT_NEAR(rows[h].expected_own_draw.value, (p1 + p2) / 2, 1e-15) << h;
        // An exact fraction is kept for a first game only; from the second on there is just the
        // value.
        EXPECT_FALSE(rows[h].expected_own_draw.exact);
        multiplier1 += test::PaidMultiplier(4, static_cast<int>(h)) * p1;
        multiplier2 += test::PaidMultiplier(4, static_cast<int>(h)) * p2;
    }
    // Unlike the catches, the return weighs each game by its bet: 1 and 2, out of 3 in total.
    EXPECT_NEAR(s.Return().expected_own_draw->value, (multiplier1 * 1 + multiplier2 * 2) / 3, 1e-12);
    EXPECT_FALSE(s.Return().expected_own_draw->exact);
    // The ideal return stays exact, because both games have four picks and so the same odds.
    EXPECT_EQ(s.Return().expected_ideal->exact, OddsFor(4).return_to_player);
}

// With several pick counts the ideal return is the mean of theirs, weighed by the bets.
TEST(Statistics, TheIdealReturnWeighsEachGameByItsBet) {
    // The draws play no part in the ideal return; only the pick counts and the bets of 3 and 1 do.
    const SessionStatistics s = Fed(PlatformRun({{{1, 2}, 3, kLow}, {{1, 2, 3, 4, 5, 6}, 1, kLow}}));
    const Fraction two = OddsFor(2).return_to_player, six = OddsFor(6).return_to_player;
    using u128 = unsigned __int128;
    // The mean (3 * a/b + c/d) / 4 written as one fraction, (3ad + cb) / 4bd. The products are
    // formed in 128 bits so that they cannot wrap before Reduced brings the fraction down.
    const Fraction want = Reduced(u128{3} * two.numerator * six.denominator + u128{six.numerator} * two.denominator,
                                  u128{4} * two.denominator * six.denominator);
    EXPECT_EQ(s.Return().expected_ideal->exact, want);
    EXPECT_EQ(s.Return().expected_ideal->value, want.Value());
}

TEST(StatisticsJson, HoldsEveryFigureInItsPlace) {
    // Both games catch one of their two picks, 5 in kLow and 80 in kEvery4, and 1 of 2 pays
    // nothing, so the credits go from 200 to 199 and 197.
    const std::vector<GameResult> results = PlatformRun({{{5, 80}, 1, kLow}, {{80, 5}, 2, kEvery4}});
    const SessionStatistics s = Fed(results);
    const nlohmann::ordered_json json = StatisticsJson(s);
    // An ordered_json keeps its keys as they were inserted, so the order of the document's
    // sections is checked along with their names.
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"games", "total_bet", "total_won", "biggest_win", "credits", "return",
                                              "catches", "numbers", "results"}));
    EXPECT_EQ(json["games"], 2);
    EXPECT_EQ(json["total_bet"], 3);
    EXPECT_EQ(json["total_won"], 0);
    EXPECT_EQ(json["credits"], nlohmann::json::parse("[200, 199, 197]"));
    // Nothing won on 3 credits bet is a known figure, "0/1", and differs from the null of a
    // session without games.
    EXPECT_EQ(json["return"]["so_far"].dump(), R"({"value":0.0,"exact":"0/1"})");
    EXPECT_EQ(json["return"]["expected_own_draw"]["exact"], nullptr);
    EXPECT_EQ(json["return"]["expected_ideal"]["exact"], Text(OddsFor(2).return_to_player));
    EXPECT_EQ(json["catches"]["picks"], 2);
    EXPECT_EQ(json["catches"]["games"], 2);
    const nlohmann::ordered_json& rows = json["catches"]["rows"];
    ASSERT_EQ(rows.size(), 3u);
    // Compared as text, which also fixes the order of the keys and the form of the numbers, such
    // as 1.0 against 1. Both games had one hit, hence came 2 and a share of 1/1.
    EXPECT_EQ(rows[1].dump(), nlohmann::ordered_json({{"hits", 1},
                                                      {"multiplier", 0},
                                                      {"came", 2},
                                                      {"share", {{"value", 1.0}, {"exact", "1/1"}}},
                                                      {"expected_own_draw", {{"value", s.Catches()[1].expected_own_draw.value},
                                                                             {"exact", nullptr}}},
                                                      {"expected_ideal", {{"value", HitProbability(2, 1).Value()},
                                                                          {"exact", Text(HitProbability(2, 1))}}}})
                                  .dump());
    ASSERT_EQ(json["numbers"].size(), 80u);
    // Index 19 is number 20, the one chosen because both kLow and kEvery4 draw it.
    EXPECT_EQ(json["numbers"][19].dump(),
              nlohmann::ordered_json({{"number", 20}, {"drawn", 2}, {"chance_long_play", s.Numbers()[19].chance_long_play}})
                  .dump());
    ASSERT_EQ(json["results"].size(), 2u);
    // The picks keep the order in which the game had them, {80, 5}, not a sorted one.
    EXPECT_EQ(json["results"][1].dump(), nlohmann::ordered_json({{"game", 2},
                                                                 {"picks", {80, 5}},
                                                                 {"bet", 2},
                                                                 {"draws", kEvery4},
                                                                 {"hits", 1},
                                                                 {"win", 0},
                                                                 {"credits_before", 199},
                                                                 {"credits_after", 197}})
                                             .dump());
}

TEST(StatisticsJson, ANewSessionHasNoFiguresYet) {
    const nlohmann::ordered_json json = StatisticsJson(SessionStatistics(Odds()));
    EXPECT_EQ(json["games"], 0);
    EXPECT_EQ(json["credits"], nlohmann::json::parse("[200]"));
    EXPECT_EQ(json["return"].dump(), R"({"so_far":null,"expected_own_draw":null,"expected_ideal":null})");
    // The null means that no game has set a number of picks yet; a game played without picks gives
    // 0 instead.
    EXPECT_EQ(json["catches"].dump(), R"({"picks":null,"games":0,"rows":[]})");
    // The numbers have their rows from the start, with nothing drawn so far.
    EXPECT_EQ(json["numbers"].size(), 80u);
    EXPECT_EQ(json["numbers"][0]["drawn"], 0);
    EXPECT_EQ(json["results"].dump(), "[]");
}

// A real game, headless: its result is what its state and the game's rules say.
struct RealCase {
    const char* name;
    // `hits` cannot exceed `picks`, and `bet` becomes a single key of the script, so it has to be
    // one of the bets offered by key.
    int picks, hits, bet;
    int64_t clock;
};

void PrintTo(const RealCase& c, std::ostream* out) { *out << c.name; }

class RealGame : public testing::TestWithParam<RealCase> {};

TEST_P(RealGame, ItsResultIsItsState) {
    const RealCase& c = GetParam();
    // Nothing before Start takes time, so the game draws at the start clock: the picks are
    // chosen to hit `hits` of that draw.
    test::RandomModel random;
    // The model foresees the draw from the clock alone, before the game runs, and so lets the case
    // decide how many picks will hit.
    const std::vector<int> draws = test::ModelDraw(random, test::TimerAt(c.clock, 0));
    const std::vector<int> picks = test::PicksWithHits(draws, c.picks, c.hits);
    const test::GameRun run =
        test::PlayScript("key x\nkey " + std::to_string(c.bet) + "\nkey S\n", test::SetupWith(picks, c.clock));
    // Checks what the forecast rests on. Were Start pressed any later, the game would draw from
    // another clock value and the picks would no longer fit, so the test stops here.
    ASSERT_EQ(run.trace.at(test::InputIndex(run.trace, "key S"))["t_us"], 0);
    ASSERT_EQ(run.state["hits"], c.hits);

    // Gets nothing but the number, so the rest comes from the game state that the run left in this
    // process; another run in between would change it.
    const GameResult result = ResultOfGame(1);
    EXPECT_EQ(result.number, 1);
    EXPECT_EQ(result.picks, picks);
    EXPECT_EQ(result.picks, test::PicksOf(run));
    EXPECT_EQ(result.bet, c.bet);
    EXPECT_EQ(std::vector<int>(result.draws.begin(), result.draws.end()), draws);
    EXPECT_EQ(result.draws, run.state["draws"].get<Draw>());
    EXPECT_EQ(result.hits, c.hits);
    EXPECT_EQ(result.win, test::PaidMultiplier(c.picks, c.hits) * c.bet);
    EXPECT_EQ(result.credits_before, 200);
    EXPECT_EQ(result.credits_after, run.state["credits"]);
    // Ties the fields to one another: without picks, a bet of 3 and a win of 0 leave 197.
    EXPECT_EQ(result.credits_after, 200 - c.bet + result.win);
}

// The clocks are hundredths of a second since midnight and lie at different times of day, so each
// case draws from its own; 4'320'000 is 12 * 360,000, noon.
INSTANTIATE_TEST_SUITE_P(Games, RealGame,
                         testing::Values(RealCase{"ThreeOfFiveWins", 5, 3, 2, 4'320'000},
                                         RealCase{"SixOfTenWinsBetFour", 10, 6, 4, 1'234'567},
                                         RealCase{"OneOfFourLoses", 4, 1, 1, 8'000'000},
                                         RealCase{"NoPicks", 0, 0, 3, 600'000}),
                         [](const testing::TestParamInfo<RealCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keno
