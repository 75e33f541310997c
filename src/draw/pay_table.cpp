#include "draw/pay_table.h"

#include <algorithm>
#include <string>

#include "board/colors.h"
#include "board/fields.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {
namespace {

// The game's pay table, line by line as the top box shows it.
// Departure: 6 hits of 6 picks pay 1400 times the bet, the amount the box shows: a game pays
// what it shows, and one table for both keeps the two from parting.
constexpr PayEntry kPayTable[] = {
    // picks, hits, row, multiplier
    {1, 1, 6, 3},
    {2, 2, 6, 14},
    {3, 2, 5, 2},    {3, 3, 6, 40},
    {4, 2, 5, 2},    {4, 3, 6, 3},    {4, 4, 7, 100},
    {5, 3, 5, 2},    {5, 4, 6, 14},   {5, 5, 7, 800},
    {6, 3, 4, 2},    {6, 4, 5, 4},    {6, 5, 6, 92},    {6, 6, 7, 1400},
    {7, 3, 4, 1},    {7, 4, 5, 2},    {7, 5, 6, 15},    {7, 6, 7, 388},   {7, 7, 8, 7760},
    {8, 4, 4, 1},    {8, 5, 5, 12},   {8, 6, 6, 112},   {8, 7, 7, 1500},  {8, 8, 8, 8000},
    {9, 4, 4, 1},    {9, 5, 5, 3},    {9, 6, 6, 47},    {9, 7, 7, 392},   {9, 8, 8, 4700},  {9, 9, 9, 9000},
    {10, 5, 4, 3},   {10, 6, 5, 28},  {10, 7, 6, 180},  {10, 8, 7, 1000}, {10, 9, 8, 4800}, {10, 10, 9, 10000},
};

// "      6 out of 6" padded with blanks to the width of the box.
std::string PayLine(const PayEntry& e) {
    std::string hits = std::to_string(e.hits);
    std::string line = std::string(7 - hits.size(), ' ') + hits + " out of " + std::to_string(e.picks);
    return line + std::string(kTopBoxLine.width - line.size(), ' ');
}

}  // namespace

std::span<const PayEntry> PayEntriesFor(int picks) {
    const PayEntry* first = std::find_if(std::begin(kPayTable), std::end(kPayTable),
                                         [&](const PayEntry& e) { return e.picks == picks; });
    const PayEntry* last = std::find_if(first, std::end(kPayTable), [&](const PayEntry& e) { return e.picks != picks; });
    return {first, last};
}

void ShowPayTable() {
    SetColor(kWhite);
    if (game.pick_count < 1 || game.pick_count > kMaxPicks) return;
    const std::span<const PayEntry> entries = PayEntriesFor(game.pick_count);
    for (int row = kTopBoxLine.row; row <= kTopBoxLastRow; ++row) {
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const PayEntry& e) { return e.row == row; });
        Locate(row, kTopBoxLine.column);
        PrintText(entry != entries.end() ? PayLine(*entry) : std::string(kTopBoxLine.width, ' '));
    }
    for (const PayEntry& e : entries) {
        Locate(e.row, kPayAmountColumn);
        PrintNumber(e.multiplier * game.bet, LineEnd::Yes);
    }
}

int32_t PayMultiplier(int picks, int hits) {
    for (const PayEntry& e : PayEntriesFor(picks))
        if (e.hits == hits) return e.multiplier;
    return 0;
}

int32_t WinAmount() { return PayMultiplier(game.pick_count, game.hits) * game.bet; }

}  // namespace keno
