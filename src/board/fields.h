#pragma once
// The fixed text fields of the board: where each number or word is printed (row and column
// in the 80 x 60 grid, 1-based) and how many columns it covers. The positions are those of
// the board's own labels ("CREDITS", "BETS", "HITS", "NUMBERS PICKED"); the widths are
// those of the screen number format (a blank, the digits, a blank) at the field's usual size.
// Below the table, the one way to print into a field.
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace keno {

struct Field {
    int row, column, width;
};

inline constexpr Field kCreditsField{50, 67, 5};    // under "CREDITS"
inline constexpr Field kBetField{50, 8, 3};         // under "BETS"
inline constexpr Field kPaidField{52, 62, 11};      // "PAID" and the count, two rows below the credits
inline constexpr std::string_view kPaidLabel = "PAID";
inline constexpr Field kHitsField{53, 40, 4};       // under "HITS"
inline constexpr Field kPickCountField{29, 8, 4};   // before "NUMBERS PICKED"
inline constexpr Field kGameOverField{29, 64, 9};   // "GAME OVER", between the two halves
inline constexpr Field kEntryLine{1, 1, 9};         // the keyboard entry of picks, top left
inline constexpr Field kWinnerColumn{3, 66, 6};     // "WINNER", rows 3 to 9, right of the pay box
inline constexpr int kWinnerLastRow = 9;

// The inside of the top box, where the pay table, the picking help and the speed help go:
// its first line, and the row of its last. The pay table's amounts stand in the blank tail
// of each line.
inline constexpr Field kTopBoxLine{2, 20, 41};
inline constexpr int kTopBoxLastRow = 10;
inline constexpr int kPayAmountColumn = 46;

// The field at `row` of a column of fields like `first` (the top box's lines, "WINNER").
constexpr Field AtRow(const Field& first, int row) { return {row, first.column, first.width}; }

// Each sets the colour, locates the field's start and prints there.
void PrintNumberIn(const Field& field, int color, int32_t n, LineEnd end = LineEnd::No);
void PrintTextIn(const Field& field, int color, std::string_view text, LineEnd end = LineEnd::No);
// Blanks the field's whole width, in the current colour.
void BlankField(const Field& field, LineEnd end = LineEnd::No);

// The hits count in light red under "HITS".  Reads: hits.
void ShowHits();
// The pick count in yellow before "NUMBERS PICKED".  Reads: pick_count.
void ShowPickCount();
// "PAID" and a count after it, in `color`.
void ShowPaid(int color, int32_t count);

}  // namespace keno
