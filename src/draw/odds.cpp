/*
 * Works out keno odds as exact reduced fractions and lays them out as text or JSON. The ideal odds
 * count combinations: OddsFor joins them with the pay entries for one number of picks, and
 * OddsTable and OddsJson run it for 1 through kMaxPicks. For particular picks, OddsForPicks sets
 * the ideal odds beside weights from OwnDrawHits, and its result is what PicksOddsTable and
 * PicksOddsJson take. Sums stay in 128-bit integers until Reduced brings them to 64 bits, and
 * floating point enters only when a value is shown. No mutable state is shared between calls.
 */
#include "draw/odds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "draw/pay_table.h"
#include "platform/day_clock.h"
#include "state/game_state.h"

namespace keno {
namespace {

using u128 = unsigned __int128;

// Euclid's algorithm; the order of the arguments does not matter, since a smaller first one is
// swapped in the first step. Gcd(12, 18) goes through (18, 12), (12, 6) and (6, 0) and gives 6.
// Gcd(0, d) is d, which makes Reduced turn a zero numerator into 0/1.
u128 Gcd(u128 a, u128 b) {
    while (b != 0) a = std::exchange(b, a % b);
    return a;
}

// The draws of 20 of 80 in which exactly `hits` of `picks` numbers are drawn.
u128 Ways(int picks, int hits) { return Choose(picks, hits) * Choose(kBoardNumbers - picks, kDrawCount - hits); }

// The values pass through C varargs, so strings must come as c_str() and the types must match the
// format. The result is cut at 159 characters, which a longer line has to allow for.
std::string Format(const char* format, auto... values) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// A zero chance is written as a bare 0, without its denominator.
std::string FractionText(const Fraction& f) {
    return f.numerator == 0 ? "0" : std::to_string(f.numerator) + "/" + std::to_string(f.denominator);
}

nlohmann::ordered_json FractionJson(const Fraction& f) {
    return {{"numerator", f.numerator}, {"denominator", f.denominator}, {"value", f.Value()}};
}

// The line breaks suit the text table; OddsJson passes the note through OneLine to make it a
// single line.
constexpr const char* kOwnDrawNote =
    "These are the odds of an ideal draw. The game's own draw reseeds its generator\n"
    "from the clock before every number while the clock stands still, so its twenty\n"
    "numbers are not independent: each number still comes one game in four, but with\n"
    "2 to 10 picks the chances of each number of hits, and the return, depart from\n"
    "these, by the picks (the figures are in the source's docs/odds.md).";

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Every starting state weighs as many as the hundredths of the day that give its seed.
constexpr uint64_t kOwnDrawWeight = uint64_t{kHundredthsPerDay} * kLowBytes;

std::string PicksText(const std::vector<int>& picks) {
    std::string text;
    for (int n : picks) text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

// The zero case is taken first because the quotient would be infinite; a chance of 1/4 gives
// "4.0".
std::string OneIn(const Fraction& f) { return f.numerator == 0 ? "never" : Format("%.1f", 1 / f.Value()); }

}  // namespace

// The denominator must not be zero.
Fraction Reduced(u128 numerator, u128 denominator) {
    const u128 g = Gcd(numerator, denominator);
    numerator /= g;
    denominator /= g;
    // The check comes after the division, so large terms are accepted as long as their lowest form
    // fits; without it the casts below would silently drop the high bits.
    if (numerator > UINT64_MAX || denominator > UINT64_MAX) throw std::overflow_error("fraction beyond 64 bits");
    return {static_cast<uint64_t>(numerator), static_cast<uint64_t>(denominator)};
}

// C(n, k) built as C(n-k+1, 1), C(n-k+2, 2), ...: each step's division is exact, and the
// largest product, C(80, 40) times 80, stays far inside 128 bits.
u128 Choose(int n, int k) {
    // An impossible selection counts as zero ways, so Ways gives 0 for more hits than picks
    // instead of failing.
    if (k < 0 || k > n) return 0;
    u128 ways = 1;
    // The multiplication must come before the division, or the division would lose a remainder.
    // Choose(5, 2) goes 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10.
    for (int i = 1; i <= k; ++i) ways = ways * static_cast<unsigned>(n - k + i) / static_cast<unsigned>(i);
    return ways;
}

// One pick with one hit gives C(79, 19) / C(80, 20), which reduces to 1/4.
Fraction HitProbability(int picks, int hits) {
    return Reduced(Ways(picks, hits), Choose(kBoardNumbers, kDrawCount));
}

// The return is the expected payout per credit bet. It is summed as whole numbers over one common
// denominator and reduced once, so no rounding creeps in: a multiplier of 3 on a chance of 1/4
// would add exactly 3/4.
PickOdds OddsFor(int picks) {
    PickOdds odds{picks, {}, {}};
    u128 paid = 0;  // the sum of multiplier times ways, over every draw
    for (const PayEntry& e : PayEntriesFor(picks)) {
        odds.paying.push_back({e.hits, e.multiplier, HitProbability(picks, e.hits)});
        paid += static_cast<u128>(e.multiplier) * Ways(picks, e.hits);
    }
    odds.return_to_player = Reduced(paid, Choose(kBoardNumbers, kDrawCount));
    return odds;
}

std::string OddsTable() {
    std::string text = "The odds of every paying number of hits, 20 of 80 numbers drawn; a win pays\n"
                       "its multiplier times the bet.\n";
    for (int picks = 1; picks <= kMaxPicks; ++picks) {
        const PickOdds odds = OddsFor(picks);
        text += Format("\n%d pick%s\n", picks, picks == 1 ? "" : "s");
        text += "  hits   pays   probability                    decimal        1 in\n";
        // The 1 in column divides directly, without OneIn, so each paying entry must have a chance
        // above zero.
        for (const HitOdds& h : odds.paying)
            text += Format("  %4d  %5d   %-26s %.10f  %10.1f\n", h.hits, h.multiplier,
                           FractionText(h.probability).c_str(), h.probability.Value(), 1 / h.probability.Value());
        text += Format("  return to player: %s = %.4f%%\n", FractionText(odds.return_to_player).c_str(),
                       100 * odds.return_to_player.Value());
    }
    return text + "\n" + kOwnDrawNote + "\n";
}

std::string OddsJson() {
    nlohmann::ordered_json picks = nlohmann::ordered_json::array();
    for (int p = 1; p <= kMaxPicks; ++p) {
        const PickOdds odds = OddsFor(p);
        nlohmann::ordered_json paying = nlohmann::ordered_json::array();
        for (const HitOdds& h : odds.paying)
            paying.push_back({{"hits", h.hits}, {"multiplier", h.multiplier}, {"probability", FractionJson(h.probability)}});
        picks.push_back({{"picks", p}, {"paying", paying}, {"return_to_player", FractionJson(odds.return_to_player)}});
    }
    const nlohmann::ordered_json all = {
        {"numbers", kBoardNumbers}, {"drawn", kDrawCount}, {"picks", picks}, {"note", OneLine(kOwnDrawNote)}};
    return all.dump(2) + "\n";
}

const char* const kOwnDrawWeighting =
    "Game's draw: exact over 2^24 states, each seed weighted by its share of the day's 8,640,000 "
    "hundredths, the low byte uniform";

// The ideal odds depend only on how many picks there are, the game's own on which numbers they
// are. The vector from OwnDrawHits is indexed by hits, so it needs an entry for each value from 0
// through the number of picks.
PicksOdds OddsForPicks(std::span<const int> picks, const Progress& progress) {
    const int count = static_cast<int>(picks.size());
    const std::vector<uint64_t> own = OwnDrawHits(picks, SeedWeightsOfTheDay(), progress);
    PicksOdds odds{{picks.begin(), picks.end()}, {}, OddsFor(count).return_to_player, {}};
    u128 paid = 0;  // the sum of multiplier times weight, over every starting state
    for (int hits = 0; hits <= count; ++hits) {
        const int32_t multiplier = PayMultiplier(count, hits);
        // Hits that pay nothing are listed too, with a multiplier of 0, so by_hits covers every
        // outcome and not just the winning ones.
        odds.by_hits.push_back({hits, multiplier, HitProbability(count, hits), Reduced(own[hits], kOwnDrawWeight)});
        paid += static_cast<u128>(multiplier) * own[hits];
    }
    odds.own_return = Reduced(paid, kOwnDrawWeight);
    return odds;
}

std::string PicksOddsTable(const PicksOdds& odds) {
    const int count = static_cast<int>(odds.picks.size());
    std::string text = "The odds of the picks " + PicksText(odds.picks) +
                       ":\n20 of 80 numbers drawn; a win pays its multiplier times the bet.\n\n";
    text += "  hits   pays   ideal draw                 game's own draw\n"
            "                probability        1 in    probability        1 in\n";
    // OneIn is needed here because the game's own draw can give a number of hits no weight at all.
    for (const CatchOdds& c : odds.by_hits)
        text += Format("  %4d  %5d   %.10f %10s    %.10f %10s\n", c.hits, c.multiplier, c.ideal.Value(),
                       OneIn(c.ideal).c_str(), c.own.Value(), OneIn(c.own).c_str());
    text += Format("  return to player: %.4f%% ideal, %.4f%% in the game's own draw\n\n",
                   100 * odds.ideal_return.Value(), 100 * odds.own_return.Value());
    text += "Exactly:\n";
    for (const CatchOdds& c : odds.by_hits)
        text += Format("  %2d hits: ideal %s, game's draw %s\n", c.hits, FractionText(c.ideal).c_str(),
                       FractionText(c.own).c_str());
    text += Format("  return to player: ideal %s, game's draw %s\n", FractionText(odds.ideal_return).c_str(),
                   FractionText(odds.own_return).c_str());
    bool never = false;
    for (const CatchOdds& c : odds.by_hits) {
        // Only a catch that has a prize and no weight is reported. The numerator is an exact
        // integer, so zero means that no weighted state gives it, not that a small chance was
        // rounded away.
        if (c.multiplier == 0 || c.own.numerator != 0) continue;
        // Puts one blank line before the first such message and none between the later ones.
        if (!never) text += "\n";
        never = true;
        text += Format("The game's draw can never give %d of %d with these picks, so its prize of\n"
                       "%d times the bet cannot be won.\n",
                       c.hits, count, c.multiplier);
    }
    return text + "\n" + kOwnDrawWeighting + "\n";
}

std::string PicksOddsJson(const PicksOdds& odds) {
    // Both start as explicit arrays, so never_paid is written as [] and not null when every prize
    // can be won.
    nlohmann::ordered_json by_hits = nlohmann::ordered_json::array(), never = nlohmann::ordered_json::array();
    for (const CatchOdds& c : odds.by_hits) {
        by_hits.push_back({{"hits", c.hits},
                           {"multiplier", c.multiplier},
                           {"ideal", FractionJson(c.ideal)},
                           {"game", FractionJson(c.own)}});
        // The same test as in PicksOddsTable; the two must change together or the text and the
        // JSON will disagree.
        if (c.multiplier != 0 && c.own.numerator == 0) never.push_back({{"hits", c.hits}, {"multiplier", c.multiplier}});
    }
    // The weight is the denominator of the game's fractions before reduction, so a reader can
    // scale a reduced fraction back to its weighted count.
    const nlohmann::ordered_json all = {
        {"numbers", kBoardNumbers},
        {"drawn", kDrawCount},
        {"picks", odds.picks},
        {"hits", by_hits},
        {"return_to_player", {{"ideal", FractionJson(odds.ideal_return)}, {"game", FractionJson(odds.own_return)}}},
        {"never_paid", never},
        {"weighting", kOwnDrawWeighting},
        {"states", kSeeds * kLowBytes},
        {"weight", kOwnDrawWeight}};
    return all.dump(2) + "\n";
}

}  // namespace keno
