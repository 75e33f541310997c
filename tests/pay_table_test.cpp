// The pay table: what it shows and what it pays, at every bet.
#include <gtest/gtest.h>

#include "draw/pay_table.h"
#include "state/game_state.h"
#include "expected_pays.h"
#include "harness.h"
#include "platform/page.h"

namespace keno {
namespace {

// Compares the pay table's printed lines and the amounts won with a separate list of expected
// multipliers, for bets 0 to 4. ShowPayTable and WinAmount both read the picks and bet from the
// shared game state, and WinAmount also reads the hits, so these are set before each call. The
// expected lines are 41 characters wide, with the hits right-aligned to end at the seventh.
std::string Line(int hits, int picks) {
    std::string text = (hits < 10 ? "      " : "     ") + std::to_string(hits) + " out of " + std::to_string(picks);
    return text + std::string(41 - text.size(), ' ');
}

TEST(PayTable, ShowsAndPaysTheSameAtEveryBet) {
    for (int bet = 0; bet <= 4; ++bet) {
        for (const test::ExpectedPay& p : test::ExpectedPays()) {
            // A new fixture for each pair gives a new page, so a line printed for an earlier pair
            // cannot satisfy the check.
            test::GameFixture f;
            game.pick_count = static_cast<int16_t>(p.picks);
            game.bet = static_cast<int16_t>(bet);
            ShowPayTable();
            const std::string shown = ScreenNumber(p.multiplier * bet);
            std::string line = Line(p.hits, p.picks);
            // The amount replaces as many blanks as it has characters, keeping the width at 41.
            // Its sign position is offset 26, so digits start at 27.
            line.replace(26, shown.size(), shown);
            EXPECT_EQ(f.Text(p.row, 20, 41), line) << p.picks << "/" << p.hits << " bet " << bet;
            game.hits = static_cast<int16_t>(p.hits);
            EXPECT_EQ(WinAmount(), p.multiplier * bet) << p.picks << "/" << p.hits << " bet " << bet;
            EXPECT_EQ(f.platform().page.Color(), 15);
        }
    }
}

TEST(PayTable, PairsWithoutALinePayNothing) {
    test::GameFixture f;
    for (int picks = 0; picks <= 10; ++picks) {
        for (int hits = 0; hits <= 10; ++hits) {
            // Pairs with more hits than picks are tried as well. The bet of 4 matters, since a bet
            // of 0 would hide a wrong multiplier.
            if (test::PaidMultiplier(picks, hits) != 0) continue;
            game.pick_count = static_cast<int16_t>(picks);
            game.hits = static_cast<int16_t>(hits);
            game.bet = 4;
            EXPECT_EQ(WinAmount(), 0) << picks << "/" << hits;
        }
    }
}

TEST(PayTable, RowsWithoutALineAreBlankedAndLargeAmountsFit) {
    test::GameFixture f;
    game.pick_count = 10;
    game.bet = 4;
    ShowPayTable();
    // This is 10000 * 4, more than an int16_t can hold, so amounts need a wider type than the
    // picks and bet.
    EXPECT_EQ(f.Text({9, kPayAmountColumn, 7}), " 40000 ");
    // The same page is reused, so the lines for ten picks have to be blanked when one pick leaves
    // just row 6.
    game.pick_count = 1;
    ShowPayTable();
    for (int row : {2, 3, 4, 5, 7, 8, 9, 10}) EXPECT_EQ(f.Text(AtRow(kTopBoxLine, row)), std::string(41, ' ')) << row;
    EXPECT_EQ(f.Text(AtRow(kTopBoxLine, 6)), "      1 out of 1           12            ");
}

TEST(PayTable, NoPicksLeavesTheBoxAsItWas) {
    test::GameFixture f;
    SetColor(12);
    Locate(5, kTopBoxLine.column);
    PrintText("help text");
    game.pick_count = 0;
    ShowPayTable();
    EXPECT_EQ(f.Text(AtRow(kTopBoxLine, 5), 9), "help text");
    // Even with nothing to print, the colour changes from 12 to 15.
    EXPECT_EQ(f.platform().page.Color(), 15);
}

}  // namespace
}  // namespace keno
