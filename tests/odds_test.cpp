// The exact odds of the pay table, against probabilities worked out by hand, and how the odds
// of the player's own picks are shown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "odds/odds.h"
#include "draw/pay_table.h"
#include "state/game_state.h"

namespace keno {

// GoogleTest finds this by argument-dependent lookup, so it must stand in keno itself: from the
// unnamed namespace below it would not be found for a Fraction, and a failure would not print as
// 1/4.
void PrintTo(const Fraction& f, std::ostream* out) { *out << f.numerator << "/" << f.denominator; }

namespace {

TEST(Odds, ChooseCountsExactlyWhereSixtyFourBitsWouldNot) {
    EXPECT_EQ(static_cast<uint64_t>(Choose(5, 2)), 10u);
    // The edges: there is one way to choose nothing from nothing, and no way to choose four from
    // three, which must give 0 rather than fail.
    EXPECT_EQ(static_cast<uint64_t>(Choose(0, 0)), 1u);
    EXPECT_EQ(static_cast<uint64_t>(Choose(3, 4)), 0u);
    EXPECT_EQ(static_cast<uint64_t>(Choose(80, 20)), 3'535'316'142'212'174'320u);
    // C(80, 40) = 107507208733336176461620 needs 77 bits.
    const unsigned __int128 c = Choose(80, 40);
    // The value is split at 10^12 into its upper and lower twelve digits, since either half fits
    // in 64 bits while the whole does not.
    EXPECT_EQ(static_cast<uint64_t>(c / 1'000'000'000'000u), 107'507'208'733u);
    EXPECT_EQ(static_cast<uint64_t>(c % 1'000'000'000'000u), 336'176'461'620u);
}

struct HandCase {
    const char* name;
    int picks, hits;
    // Written in lowest terms, so 20 of 80 stands as 1/4 and 2400/6320 as 30/79.
    Fraction probability;
};
void PrintTo(const HandCase& c, std::ostream* out) { *out << c.name; }

class HandWorked : public testing::TestWithParam<HandCase> {};

TEST_P(HandWorked, HitProbabilityIsExact) {
    EXPECT_EQ(HitProbability(GetParam().picks, GetParam().hits), GetParam().probability);
}

// The products follow the numbers one by one through 20 drawn of 80. For one hit of two picks the
// factor 2 counts both orders, hit then miss and miss then hit. The last case asks for more hits
// than picks, which must be a plain zero, 0/1. The case names become parts of test names, so they
// must be unique and hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Odds, HandWorked,
    testing::Values(
        HandCase{"OneOfOne", 1, 1, {1, 4}},               // 20 of 80
        HandCase{"NoneOfOne", 1, 0, {3, 4}},              // 60 of 80
        HandCase{"TwoOfTwo", 2, 2, {19, 316}},            // 20·19 / (80·79)
        HandCase{"OneOfTwo", 2, 1, {30, 79}},             // 2·20·60 / (80·79) = 2400/6320
        HandCase{"ThreeOfThree", 3, 3, {57, 4108}},       // 20·19·18 / (80·79·78)
        HandCase{"TenOfTen", 10, 10, {17, 151'499'090}},  // C(70,10) / C(80,20) = 396704524216 / 3535316142212174320
        HandCase{"SevenOfFive", 5, 7, {0, 1}}),
    [](const testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });

// A draw gives exactly one hit count from 0 to picks, so the chances must add up to 1. Whole
// numbers are added, so no rounding can hide a small error.
TEST(Odds, EveryPickCountsChancesAddUpToOne) {
    for (int picks = 1; picks <= 10; ++picks) {
        // Over the common denominator C(80, 20), the numerators must add up to it.
        const unsigned __int128 all = Choose(80, 20);
        unsigned __int128 sum = 0;
        for (int hits = 0; hits <= picks; ++hits) {
            const Fraction p = HitProbability(picks, hits);
            // Without this the division below could drop a remainder and spoil the sum.
            ASSERT_EQ(all % p.denominator, 0u);
            // For one pick this adds all / 4 * 3 for no hit and all / 4 * 1 for one hit, which is
            // all again. Dividing first keeps the terms exact and small.
            sum += all / p.denominator * p.numerator;
        }
        EXPECT_TRUE(sum == all) << picks;
    }
}

// The odds list what the game pays: every paying hit count, at its paid multiplier.
TEST(Odds, FollowWhatTheGamePays) {
    for (int picks = 1; picks <= 10; ++picks) {
        const PickOdds odds = OddsFor(picks);
        // Counts the paying entries matched so far and so points at the next one, which ties the
        // list to rising hit counts.
        std::size_t listed = 0;
        for (int hits = 0; hits <= picks; ++hits) {
            // WinAmount takes no arguments and works from the global game, so each round starts
            // from a fresh state with nothing left from the last hit count.
            game = GameState{};
            game.pick_count = static_cast<int16_t>(picks);
            game.hits = static_cast<int16_t>(hits);
            // With a bet of 1 the amount won is the multiplier itself.
            game.bet = 1;
            const int32_t paid = WinAmount();
            if (paid == 0) continue;
            // Stops the test before the index runs past a list that is too short.
            ASSERT_LT(listed, odds.paying.size()) << picks;
            EXPECT_EQ(odds.paying[listed].hits, hits);
            EXPECT_EQ(odds.paying[listed].multiplier, paid);
            ++listed;
        }
        // Catches the opposite error, an entry left over at the end that the game does not pay.
        EXPECT_EQ(listed, odds.paying.size()) << picks;
    }
}

TEST(Odds, ReturnToPlayerByHand) {
    // The return is the sum of multiplier times chance over the paying hits. The parentheses keep
    // the macro from splitting the argument at the comma inside the braces.
    EXPECT_EQ(OddsFor(1).return_to_player, (Fraction{3, 4}));         // 3 × 1/4
    EXPECT_EQ(OddsFor(2).return_to_player, (Fraction{133, 158}));     // 14 × 19/316
    // Over 4108 this is 1140 + 2280 = 3420, and 3420/4108 reduces to 855/1027.
    EXPECT_EQ(OddsFor(3).return_to_player, (Fraction{855, 1027}));    // 2 × 285/2054 + 40 × 57/4108
    const double rtp10 = OddsFor(10).return_to_player.Value();
    EXPECT_GT(rtp10, 0.5);
    EXPECT_LT(rtp10, 1.0);
}

TEST(Odds, TableAndJsonSayTheSame) {
    const nlohmann::json json = nlohmann::json::parse(OddsJson());
    EXPECT_EQ(json["numbers"], 80);
    EXPECT_EQ(json["drawn"], 20);
    ASSERT_EQ(json["picks"].size(), 10u);
    const std::string table = OddsTable();
    for (const nlohmann::json& p : json["picks"]) {
        const nlohmann::json& rtp = p["return_to_player"];
        const std::string fraction =
            std::to_string(rtp["numerator"].get<uint64_t>()) + "/" + std::to_string(rtp["denominator"].get<uint64_t>());
        // The label before the fraction and the " = " after it pin both ends, so 3/4 cannot be
        // found inside 13/4 or 3/41.
        EXPECT_NE(table.find("return to player: " + fraction + " = "), std::string::npos) << fraction;
        for (const nlohmann::json& h : p["paying"]) {
            const nlohmann::json& q = h["probability"];
            EXPECT_DOUBLE_EQ(q["value"].get<double>(),
                             static_cast<double>(q["numerator"].get<uint64_t>()) / q["denominator"].get<uint64_t>());
        }
    }
    // One whole row with its column widths: one hit pays 3 at a chance of 1/4. A change of the
    // table's layout breaks this line too.
    EXPECT_NE(table.find("     1      3   1/4 "), std::string::npos) << table;
}

}  // namespace
}  // namespace keno

namespace keno {
namespace {

// The odds of the player's own picks name every paying catch that the game's draw never gives,
// in the first game of a session and in long play, in the table and in the JSON alike, and the
// two carry the same figures.
struct NeverCase {
    const char* name;
    std::vector<int> picks;
    // In these cases every long-play entry is also in the first-game list, and the loop over the
    // table relies on it. It follows from the draw: long play comes back to the first game's low
    // byte, so what the first game can give, long play can give too.
    std::vector<int> first_game_never, long_play_never;  // the paying hit counts it never gives
};
void PrintTo(const NeverCase& c, std::ostream* out) { *out << c.name; }

std::vector<int> HitsOf(const nlohmann::json& list) {
    std::vector<int> hits;
    for (const nlohmann::json& c : list) hits.push_back(c["hits"]);
    return hits;
}

bool Contains(const std::vector<int>& list, int n) {
    for (int m : list)
        if (m == n) return true;
    return false;
}

class PicksOddsNever : public testing::TestWithParam<NeverCase> {};

TEST_P(PicksOddsNever, AreNamedInTheTableAndTheJson) {
    const NeverCase& param = GetParam();
    // One result feeds both the table and the JSON, so a difference between them comes from the
    // writing and not from the odds.
    const PicksOdds odds = OddsForPicks(param.picks);
    const std::string table = PicksOddsTable(odds);
    const nlohmann::json json = nlohmann::json::parse(PicksOddsJson(odds));
    EXPECT_EQ(HitsOf(json["never_paid"]["first_game"]), param.first_game_never);
    EXPECT_EQ(HitsOf(json["never_paid"]["long_play"]), param.long_play_never);
    const int count = static_cast<int>(param.picks.size());
    for (int hits : param.first_game_never) {
        const std::string catch_text = std::to_string(hits) + " of " + std::to_string(count) + " with these picks";
        // For the picks 1 to 7, the catch 7 is in both lists and gets the "in any game" sentence,
        // while 6 is only in the first and gets the "first game" one.
        const std::string line = Contains(param.long_play_never, hits)
                                     ? "The game's draw can never give " + catch_text + ", in any game"
                                     : "The first game of a session can never give " + catch_text + ", so";
        EXPECT_NE(table.find(line), std::string::npos) << line << "\n" << table;
    }
    // The phrase must appear exactly when there is a catch to name, so a set without one must not
    // show it.
    EXPECT_EQ(table.find("can never give") == std::string::npos, param.first_game_never.empty()) << table;
    for (const char* column : {"\nIdeal draw: ", "\nFirst game of a session: ", "\nLong play: "})
        EXPECT_NE(table.find(column), std::string::npos) << column;
    EXPECT_EQ(json["columns"]["first_game"]["low_byte"], 0);
    // The low byte is what one draw hands on to the next. No draw ends on these three, so long
    // play never starts a game from them.
    EXPECT_EQ(json["columns"]["long_play"]["low_bytes_never"], (std::vector<int>{156, 174, 240}));
    EXPECT_LE(json["columns"]["long_play"]["spread"].get<double>(), 1e-12);
    // Must hold before the loop, because indexing a const JSON array past its end is undefined.
    ASSERT_EQ(json["hits"].size(), odds.by_hits.size());
    for (const CatchOdds& c : odds.by_hits) {
        const nlohmann::json& j = json["hits"][c.hits];
        EXPECT_EQ(j["multiplier"], c.multiplier);
        EXPECT_EQ(j["first_game"]["numerator"], c.first_game.numerator);
        EXPECT_EQ(j["first_game"]["denominator"], c.first_game.denominator);
        // Compared exactly, so the JSON must carry enough digits to read back as the same double.
        EXPECT_EQ(j["long_play"]["value"], c.long_play);
        EXPECT_EQ(j["ideal"]["numerator"], c.ideal.numerator);
        // In an ideal draw only the count of picks matters, not which numbers they are.
        EXPECT_EQ(c.ideal, HitProbability(count, c.hits));
    }
    EXPECT_EQ(json["return_to_player"]["ideal"]["numerator"], OddsFor(count).return_to_player.numerator);
    EXPECT_EQ(json["return_to_player"]["long_play"]["value"], odds.long_play_return);
}

// Only hit counts that pay are listed. The first set misses its full catch in the first game
// alone; the other three also have catches that no game gives.
INSTANTIATE_TEST_SUITE_P(
    Odds, PicksOddsNever,
    testing::Values(NeverCase{"FourPicksAllComeLater", {5, 17, 23, 34}, {4}, {}},
                    NeverCase{"OneToSevenNeverAll", {1, 2, 3, 4, 5, 6, 7}, {6, 7}, {7}},
                    NeverCase{"EightPicksNeverAll", {5, 17, 23, 34, 41, 48, 56, 62}, {7, 8}, {8}},
                    NeverCase{"TenPicksNeverNineOrTen", {5, 17, 23, 34, 41, 48, 56, 62, 71, 80}, {8, 9, 10}, {9, 10}}),
    [](const testing::TestParamInfo<NeverCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keno
