#pragma once
// The exact odds of the pay table: the chance of each number of hits when 20 of the 80
// numbers are drawn (the hypergeometric distribution), what each paying hit count pays, and
// the return to player. Exact integer arithmetic throughout; decimals only for display.
#include <cstdint>
#include <string>
#include <vector>

namespace keno {

// A fraction in lowest terms.
struct Fraction {
    uint64_t numerator = 0;
    uint64_t denominator = 1;
    double Value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
    bool operator==(const Fraction&) const = default;
};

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

}  // namespace keno
