// The pay table: what it shows and what it pays, at every bet.
#include <gtest/gtest.h>

#include "draw/pay_table.h"
#include "state/game_state.h"
#include "harness.h"
#include "platform/page.h"

namespace keno {
namespace {

struct Pays {
    int picks, hits, row, multiplier;
};

// The table as the player sees it on the board.
const Pays kExpected[] = {
    {1, 1, 6, 3},     {2, 2, 6, 14},    {3, 2, 5, 2},     {3, 3, 6, 40},    {4, 2, 5, 2},     {4, 3, 6, 3},
    {4, 4, 7, 100},   {5, 3, 5, 2},     {5, 4, 6, 14},    {5, 5, 7, 800},   {6, 3, 4, 2},     {6, 4, 5, 4},
    {6, 5, 6, 92},    {6, 6, 7, 1400},  {7, 3, 4, 1},     {7, 4, 5, 2},     {7, 5, 6, 15},    {7, 6, 7, 388},
    {7, 7, 8, 7760},  {8, 4, 4, 1},     {8, 5, 5, 12},    {8, 6, 6, 112},   {8, 7, 7, 1500},  {8, 8, 8, 8000},
    {9, 4, 4, 1},     {9, 5, 5, 3},     {9, 6, 6, 47},    {9, 7, 7, 392},   {9, 8, 8, 4700},  {9, 9, 9, 9000},
    {10, 5, 4, 3},    {10, 6, 5, 28},   {10, 7, 6, 180},  {10, 8, 7, 1000}, {10, 9, 8, 4800}, {10, 10, 9, 10000},
};

std::string Line(int hits, int picks) {
    std::string text = (hits < 10 ? "      " : "     ") + std::to_string(hits) + " out of " + std::to_string(picks);
    return text + std::string(41 - text.size(), ' ');
}

TEST(PayTable, ShowsAndPaysTheSameAtEveryBet) {
    for (int bet = 0; bet <= 4; ++bet) {
        for (const Pays& p : kExpected) {
            test::GameFixture f;
            game.pick_count = static_cast<int16_t>(p.picks);
            game.bet = static_cast<int16_t>(bet);
            ShowPayTable();
            const std::string shown = ScreenNumber(p.multiplier * bet);
            std::string line = Line(p.hits, p.picks);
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
            const bool pays = std::any_of(std::begin(kExpected), std::end(kExpected),
                                          [&](const Pays& p) { return p.picks == picks && p.hits == hits; });
            if (pays) continue;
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
    EXPECT_EQ(f.Text({9, kPayAmountColumn, 7}), " 40000 ");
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
    EXPECT_EQ(f.platform().page.Color(), 15);
}

}  // namespace
}  // namespace keno
