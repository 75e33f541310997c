#pragma once
// Colouring the number cells and draw slots by filling their regions.
#include <array>

#include "board/board.h"

namespace keno {

// Fill points of the number cells: x by the last digit's column j = (n - 1) mod 10, y by
// the grid row g = (n - 1) div 10. Each lies in the last inside row of its cell, clear of
// the printed number.
inline constexpr std::array<int, 10> kCellFillX = {80, 134, 191, 246, 303, 359, 415, 469, 527, 581};
inline constexpr std::array<int, 8> kCellFillY = {115, 147, 179, 211, 259, 290, 323, 355};
// Fill points of draw slots 1 to 20, all on pixel row 380.
inline constexpr std::array<int, 20> kSlotFillX = {140, 155, 170, 185, 200, 235, 250, 265, 280, 295,
                                                   330, 345, 360, 375, 390, 425, 440, 455, 470, 485};
inline constexpr int kSlotFillY = 380;

Point CellFillPoint(int number);

// Fills the cell of cell_number with cell_color; a drawn miss (9) or hit (4) also plays
// its tone, and a hit prints the hits count.
void PaintCell();
// Fills draw slot slot_index with cell_color.
void PaintSlot();
// Every cell blank, every slot empty, the top box light blue.
void ClearBoard();
// Paints the picks, prints the pick count and shows the pay table.
void ShowPicks();

}  // namespace keno
