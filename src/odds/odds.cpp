/*
 * Works out the odds as whole-number counts over a common total, and turns them into text tables
 * or JSON. One path needs just how many numbers are picked and assumes an ideal draw; the other
 * takes the picked numbers themselves and sets the game's own draw beside the ideal one, for a
 * session's first game and for long play. Counts stay in 128-bit integers until Reduced makes a
 * fraction of them, so rounding enters only with long play and when a value is printed. The table
 * and JSON writers for given picks take a finished PicksOdds, so OddsForPicks has to run first.
 */
#include "odds/odds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "draw/pay_table.h"
#include "facts/game_facts.h"
#include "platform/day_clock.h"
#include "text/prose.h"

namespace keno {
namespace {

using u128 = unsigned __int128;

// Euclid's method. With a zero count, Gcd(0, d) gives d, so Reduced turns 0/d into 0/1 and a zero
// numerator is a sure test for "never".
u128 Gcd(u128 a, u128 b) {
    while (b != 0) a = std::exchange(b, a % b);
    return a;
}

// The draws of 20 of 80 in which exactly `hits` of `picks` numbers are drawn.
u128 Ways(int picks, int hits) { return Choose(picks, hits) * Choose(kBoardNumbers - picks, kDrawCount - hits); }

// The first snprintf only measures, without the closing null; the second writes, and needs the + 1
// for that null, which falls on the string's own terminator. The values go through C varargs, so a
// std::string has to be passed as c_str().
std::string Format(const char* format, auto... values) {
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, format, values...)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

// Zero prints as a bare "0" instead of the "0/1" that Reduced leaves; other whole values keep
// their "/1".
std::string FractionText(const Fraction& f) {
    return f.numerator == 0 ? "0" : std::to_string(f.numerator) + "/" + std::to_string(f.denominator);
}

// Each inner pair starts with a string, so the JSON library builds an object from the list, and
// ordered_json keeps the keys in this order.
nlohmann::ordered_json FractionJson(const Fraction& f) {
    return {{"numerator", f.numerator}, {"denominator", f.denominator}, {"value", f.Value()}};
}

constexpr const char* kOwnDrawNote =
    "These are the odds of an ideal draw. The game's own draw reseeds its generator\n"
    "from the clock before every number while the clock stands still, so its twenty\n"
    "numbers are not independent: each number still comes about one game in four,\n"
    "but with 2 to 10 picks the chances of each number of hits, and the return,\n"
    "depart from these, by the picks (the figures are in the source's docs/odds.md).";

// Each line break becomes one space, so the words on either side stay apart in the JSON note.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string PicksText(const std::vector<int>& picks) {
    std::string text;
    for (int n : picks) text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

// The zero test comes first because 1 / p has no finite value there.
std::string OneIn(double p) { return p == 0 ? "never" : Format("%.1f", 1 / p); }

}  // namespace

// The range check follows the division on purpose: a sum of multiplier times ways may pass 64 bits
// and still fit once reduced. The denominator must not be 0; the callers here pass the number of
// possible draws or the hundredths of a day.
Fraction Reduced(u128 numerator, u128 denominator) {
    const u128 g = Gcd(numerator, denominator);
    numerator /= g;
    denominator /= g;
    if (numerator > UINT64_MAX || denominator > UINT64_MAX) throw std::overflow_error("fraction beyond 64 bits");
    return {static_cast<uint64_t>(numerator), static_cast<uint64_t>(denominator)};
}

// C(n, k) built as C(n-k+1, 1), C(n-k+2, 2), ...: each step's division is exact, and the
// largest product, C(80, 40) times 80, stays far inside 128 bits.
u128 Choose(int n, int k) {
    // An impossible choice counts as no ways instead of an error, so Ways gives 0 when hits exceed
    // picks.
    if (k < 0 || k > n) return 0;
    u128 ways = 1;
    // The multiplication has to come before the division, or the integer division would drop a
    // remainder. For C(5, 2): 1 x 4 / 1 = 4, then 4 x 5 / 2 = 10.
    for (int i = 1; i <= k; ++i) ways = ways * static_cast<unsigned>(n - k + i) / static_cast<unsigned>(i);
    return ways;
}

// For one pick and one hit this is C(79, 19) / C(80, 20), which reduces to 20/80 = 1/4.
Fraction HitProbability(int picks, int hits) {
    return Reduced(Ways(picks, hits), Choose(kBoardNumbers, kDrawCount));
}

PickOdds OddsFor(int picks) {
    PickOdds odds{picks, {}, {}};
    // Adding up whole numbers and reducing once at the end keeps the return exact. If 1 of 1 paid
    // 3 times the bet and nothing else paid, it would be 3 x 1/4 = 3/4. Hits without a pay entry
    // add nothing, so they can be left out of the sum.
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
        for (const HitOdds& h : odds.paying)
            text += Format("  %4d  %5d   %-26s %.10f  %10.1f\n", h.hits, h.multiplier,
                           FractionText(h.probability).c_str(), h.probability.Value(), 1 / h.probability.Value());
        text += Format("  return to player: %s = %.4f%%\n", FractionText(odds.return_to_player).c_str(),
                       100 * odds.return_to_player.Value());
    }
    return text + "\n" + kOwnDrawNote + "\n";
}

std::string OddsJson() {
    // Made an array explicitly, since a default JSON value is null and would be written as null if
    // nothing were added.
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

PicksOdds OddsForPicks(std::span<const int> picks, const Progress& progress) {
    const int count = static_cast<int>(picks.size());
    const OwnDrawByLowByte own = OwnDrawFromEveryState(picks, SeedWeightsOfTheDay(), progress);
    // The values are matched to the struct's fields by position, so a change in the field order
    // there has to be followed here. The low byte must be in place before LongPlayOf is given it
    // below.
    PicksOdds odds{{picks.begin(), picks.end()}, {}, OddsFor(count).return_to_player, {}, 0, StartingLowByte(), {}};
    odds.long_play = LongPlayOf(own.next, odds.first_low_byte);
    // The row of weights for the one low byte the first game starts from; it refers into `own`,
    // which lives to the end of the function.
    const std::vector<uint64_t>& first = own.hits[odds.first_low_byte];
    u128 paid = 0;  // the sum of multiplier times weight, over the first game's states
    // Runs from 0 hits up to every pick hit, so hits that pay nothing get a row as well, with
    // multiplier 0.
    for (int hits = 0; hits <= count; ++hits) {
        const int32_t multiplier = PayMultiplier(count, hits);
        // Every seed weighs its hundredths, and they add up to the day's at every low byte.
        // Low bytes that no game of a session starts from have no chance, so the sum is 0
        // exactly where none that it does start from gives this many hits.
        long double later = 0;
        // Averages the weights of the low bytes by how often long play starts from each. With two
        // low bytes at chance 0.5 and weights 2,160,000 and 0, the sum is 1,080,000, and over
        // 8,640,000 that makes 0.125.
        for (int low = 0; low < kLowBytes; ++low)
            later += odds.long_play.chances[low] * static_cast<long double>(own.hits[low][hits]);
        later /= kHundredthsPerDay;
        odds.by_hits.push_back({hits, multiplier, HitProbability(count, hits), Reduced(first[hits], kHundredthsPerDay),
                                static_cast<double>(later)});
        // The first game's return is summed in integers and stays exact; the long play return is
        // summed in doubles, as its chances come from an iteration.
        paid += static_cast<u128>(multiplier) * first[hits];
        odds.long_play_return += multiplier * static_cast<double>(later);
    }
    odds.first_game_return = Reduced(paid, kHundredthsPerDay);
    return odds;
}

namespace {

// Six significant digits, in fixed notation, or "never".
std::string Chance(double p) {
    // Has to come before the logarithm: log10(0) is minus infinity, which cannot be converted to
    // an int.
    if (p == 0) return "never";
    // The floor of the logarithm is the place of the first nonzero digit. For 0.25 it is -1,
    // giving 6 decimals and 0.250000; for 0.00012 it is -4, giving 9 decimals and 0.000120000.
    const int decimals = std::max(0, 5 - static_cast<int>(std::floor(std::log10(p))));
    return Format("%.*f", decimals, p);
}

std::string Percent(double p) { return Format("%.4f %%", 100 * p); }

std::string LowBytesText(const std::vector<int>& lows) {
    std::vector<std::string> items;
    for (int low : lows) items.push_back(std::to_string(low));
    return Listed(items);
}

// Turns the reached flags around into a rising list of the low bytes where no game of a session
// starts.
std::vector<int> Unreached(const LongPlay& play) {
    std::vector<int> lows;
    for (int low = 0; low < kLowBytes; ++low)
        if (!play.reached[low]) lows.push_back(low);
    return lows;
}

// What the three columns are, for the table and the JSON alike.
constexpr const char* kIdealText = "every 20 of the 80 numbers alike.";

std::string FirstGameText(const PicksOdds& odds) {
    return Format("the game's own draw from the low byte %d that its generator starts with, each seed "
                  "weighted by its share of the day's 8,640,000 hundredths; exact.",
                  odds.first_low_byte);
}

std::string LongPlayText(const PicksOdds& odds) {
    // The count in the sentence is taken from this same list, so the two always agree: with 6 low
    // bytes unreached it says 250 of the 256.
    const std::vector<int> unreached = Unreached(odds.long_play);
    std::string text = Format("a game late in a session, each seed weighted as in the first game. Each draw "
                              "starts from the low byte that the one before it left; a session's games start "
                              "from %d of the 256 low bytes",
                              kLowBytes - static_cast<int>(unreached.size()));
    if (!unreached.empty()) text += " (never from " + LowBytesText(unreached) + ")";
    return text + Format(", and over games one after another the low byte settles to one distribution, the "
                         "same from any start, found by iteration to within %.0e.",
                         kLongPlayTolerance);
}

// `label` and `text` after it, in lines under 80 columns.
std::string Labelled(const std::string& label, const std::string& text) { return Wrapped(label + " " + text, 79); }

// These two share one signature so that NeverPaid can be handed either one and serve both columns.
bool FirstGameNever(const CatchOdds& c) { return c.first_game.numerator == 0; }
bool LongPlayNever(const CatchOdds& c) { return c.long_play == 0; }

nlohmann::ordered_json NeverPaid(const PicksOdds& odds, bool (*never)(const CatchOdds&)) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Rows with multiplier 0 are passed over, since there is no prize in them to miss.
    for (const CatchOdds& c : odds.by_hits)
        if (c.multiplier != 0 && never(c)) list.push_back({{"hits", c.hits}, {"multiplier", c.multiplier}});
    return list;
}

}  // namespace

std::string PicksOddsTable(const PicksOdds& odds) {
    const int count = static_cast<int>(odds.picks.size());
    std::string text = "The odds of the picks " + PicksText(odds.picks) +
                       ":\n20 of 80 numbers drawn; a win pays its multiplier times the bet.\n\n";
    // Both tables below use this heading and the same column widths, so a change to one row format
    // has to be made in the other and here.
    const char* const heading = "  hits   pays       ideal draw       first game       long play\n";
    text += std::string("The chance of each number of hits:\n") + heading;
    for (const CatchOdds& c : odds.by_hits)
        text += Format("  %4d  %5d       %-16s %-16s %s\n", c.hits, c.multiplier, Chance(c.ideal.Value()).c_str(),
                       Chance(c.first_game.Value()).c_str(), Chance(c.long_play).c_str());
    text += Format("  return to player  %-16s %-16s %s\n", Percent(odds.ideal_return.Value()).c_str(),
                   Percent(odds.first_game_return.Value()).c_str(), Percent(odds.long_play_return).c_str());
    text += std::string("\nOne game in how many:\n") + heading;
    for (const CatchOdds& c : odds.by_hits)
        text += Format("  %4d  %5d       %-16s %-16s %s\n", c.hits, c.multiplier, OneIn(c.ideal.Value()).c_str(),
                       OneIn(c.first_game.Value()).c_str(), OneIn(c.long_play).c_str());
    // Long play is left out of this part because it is known only as a floating-point value, not
    // as a fraction.
    text += "\nExactly:\n";
    for (const CatchOdds& c : odds.by_hits)
        text += Format("  %2d hits: ideal %s, first game %s\n", c.hits, FractionText(c.ideal).c_str(),
                       FractionText(c.first_game).c_str());
    text += Format("  return to player: ideal %s, first game %s\n", FractionText(odds.ideal_return).c_str(),
                   FractionText(odds.first_game_return).c_str());
    // The first game's low byte is one that long play reaches, so what long play never gives,
    // the first game never gives either.
    bool never = false;
    for (const CatchOdds& c : odds.by_hits) {
        // Only prizes out of the first game's reach get past this line, so the choice of wording
        // below depends on long play alone.
        if (c.multiplier == 0 || !FirstGameNever(c)) continue;
        // The blank line goes in once, before the first notice; with no notice the text gets no
        // extra gap.
        if (!never) text += "\n";
        never = true;
        text += LongPlayNever(c) ? Format("The game's draw can never give %d of %d with these picks, in any game, so its\n"
                                          "prize of %d times the bet cannot be won.\n",
                                          c.hits, count, c.multiplier)
                                 : Format("The first game of a session can never give %d of %d with these picks, so its\n"
                                          "prize of %d times the bet cannot be won in it (later games can give it).\n",
                                          c.hits, count, c.multiplier);
    }
    return text + "\n" + Labelled("Ideal draw:", kIdealText) + Labelled("First game of a session:", FirstGameText(odds)) +
           Labelled("Long play:", LongPlayText(odds));
}

// Gives the same figures as the table but unrounded by Chance or Percent. Long play is an object
// with a value alone, where the other columns also carry numerator and denominator.
std::string PicksOddsJson(const PicksOdds& odds) {
    nlohmann::ordered_json by_hits = nlohmann::ordered_json::array();
    for (const CatchOdds& c : odds.by_hits)
        by_hits.push_back({{"hits", c.hits},
                           {"multiplier", c.multiplier},
                           {"ideal", FractionJson(c.ideal)},
                           {"first_game", FractionJson(c.first_game)},
                           {"long_play", {{"value", c.long_play}}}});
    // The weight under first_game is the denominator its fractions had before reduction: a chance
    // of 1/4 stands for 2,160,000 of 8,640,000. A prize that long play never gives appears in both
    // never_paid lists.
    const nlohmann::ordered_json all = {
        {"numbers", kBoardNumbers},
        {"drawn", kDrawCount},
        {"picks", odds.picks},
        {"hits", by_hits},
        {"return_to_player",
         {{"ideal", FractionJson(odds.ideal_return)},
          {"first_game", FractionJson(odds.first_game_return)},
          {"long_play", {{"value", odds.long_play_return}}}}},
        {"never_paid", {{"first_game", NeverPaid(odds, FirstGameNever)}, {"long_play", NeverPaid(odds, LongPlayNever)}}},
        {"columns",
         {{"ideal", {{"how", kIdealText}}},
          {"first_game", {{"how", FirstGameText(odds)}, {"low_byte", odds.first_low_byte}, {"weight", kHundredthsPerDay}}},
          {"long_play",
           {{"how", LongPlayText(odds)},
            {"low_bytes_never", Unreached(odds.long_play)},
            {"games", odds.long_play.games},
            {"spread", odds.long_play.spread},
            {"tolerance", kLongPlayTolerance}}}}}};
    return all.dump(2) + "\n";
}

}  // namespace keno
