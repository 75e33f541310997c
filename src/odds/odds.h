#pragma once
// The exact odds of the pay table: the chance of each number of hits when 20 of the 80
// numbers are drawn (the hypergeometric distribution), what each paying hit count pays, and
// the return to player. Exact integer arithmetic throughout; decimals only for display.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "odds/own_draw.h"
#include "odds/own_draw_chain.h"

namespace keno {

// A fraction in lowest terms.
struct Fraction {
    uint64_t numerator = 0;
    uint64_t denominator = 1;
    double Value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
    bool operator==(const Fraction&) const = default;
};

// numerator / denominator (not 0) in lowest terms; throws std::overflow_error if that does not fit.
Fraction Reduced(unsigned __int128 numerator, unsigned __int128 denominator);

// The number of ways to choose k of n, for n up to 80.
unsigned __int128 Choose(int n, int k);

// The chance that exactly `hits` of `picks` numbers are among the 20 drawn of 80.
Fraction HitProbability(int picks, int hits);

struct HitOdds {
    int hits;
    int32_t multiplier;  // what the game pays, times the bet
    Fraction probability;
};

struct PickOdds {
    int picks;
    std::vector<HitOdds> paying;  // in rising hits
    Fraction return_to_player;    // the average win per credit bet
};

// From the game's pay table, for 1 to 10 picks.
PickOdds OddsFor(int picks);

// Every pick count, as a table for people and as JSON for tools.
std::string OddsTable();
std::string OddsJson();

// One number of hits of the player's own picks: in an ideal draw, and in the game's own draw
// as the game is played, in its first game and later on.
struct CatchOdds {
    int hits;
    int32_t multiplier;  // what the game pays, times the bet; 0 where it pays nothing
    Fraction ideal;
    // From the low byte the generator starts with, each seed weighted by its share of the
    // day's hundredths: exact.
    Fraction first_game;
    // From the settled distribution of the low byte over games one after another, the seeds
    // weighted as above: within kLongPlayTolerance. Exactly 0 where no game of a session gives it.
    double long_play;
};

struct PicksOdds {
    std::vector<int> picks;
    std::vector<CatchOdds> by_hits;  // 0 hits to every pick
    Fraction ideal_return, first_game_return;
    double long_play_return;
    uint8_t first_low_byte;
    LongPlay long_play;  // where the chain of the low byte settles
};

// For 1 to 10 different numbers from 1 to 80. Takes a fraction of a second; `progress` hears
// how far it has come.
PicksOdds OddsForPicks(std::span<const int> picks, const Progress& progress = {});

// The same, as a table for people and as JSON for tools.
std::string PicksOddsTable(const PicksOdds& odds);
std::string PicksOddsJson(const PicksOdds& odds);

}  // namespace keno
