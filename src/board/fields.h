#pragma once
// The fixed text fields of the board: where each number or word is printed (row and column
// in the 80 x 60 grid, 1-based) and how many columns it covers. The positions are those of
// the board's own labels ("CREDITS", "BETS", "HITS", "NUMBERS PICKED"); the widths are
// those of the screen number format (a blank, the digits, a blank) at the field's usual size.

namespace keno {

struct Field {
    int row, column, width;
};

inline constexpr Field kCreditsField{50, 67, 5};    // under "CREDITS"
inline constexpr Field kBetField{50, 8, 3};         // under "BETS"
inline constexpr Field kPaidField{52, 62, 11};      // "PAID" and the count, two rows below the credits
inline constexpr Field kHitsField{53, 40, 4};       // under "HITS"
inline constexpr Field kPickCountField{29, 8, 4};   // before "NUMBERS PICKED"
inline constexpr Field kGameOverField{29, 64, 9};   // "GAME OVER", between the two halves
inline constexpr Field kEntryLine{1, 1, 9};         // the keyboard entry of picks, top left
inline constexpr Field kWinnerColumn{3, 66, 6};     // "WINNER", rows 3 to 9, right of the pay box
inline constexpr int kWinnerLastRow = 9;

// The inside of the top box, where the pay table, the picking help and the speed help go.
inline constexpr int kTopBoxFirstRow = 2, kTopBoxLastRow = 10, kTopBoxColumn = 20, kTopBoxWidth = 41;

}  // namespace keno
