#pragma once
// The pay table the tests expect, read from tests/pay_table.txt: the tests' one copy, kept
// apart from the game's own table so that a wrong game table fails them.
#include <vector>

namespace keno::test {

struct ExpectedPay {
    int picks, hits;
    int row;  // screen row of its line in the top box
    int multiplier;
};

// Every paying catch, in rising picks, then rising hits.
const std::vector<ExpectedPay>& ExpectedPays();

// What a game pays per credit of the bet, by picks and hits; 0 where the table has no line.
int PaidMultiplier(int picks, int hits);

}  // namespace keno::test
