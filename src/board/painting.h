#pragma once
// Colouring the number cells and draw slots by filling their regions.
#include <array>

#include "board/board.h"
#include "board/colors.h"
#include "state/game_state.h"

namespace keno {

// Fill points of the number cells: x by the last digit's column j = (n - 1) mod 10, y by
// the grid row g = (n - 1) div 10. Each lies in the last inside row of its cell, clear of
// the printed number.
inline constexpr std::array<int, 10> kCellFillX = {80, 134, 191, 246, 303, 359, 415, 469, 527, 581};
inline constexpr std::array<int, 8> kCellFillY = {115, 147, 179, 211, 259, 290, 323, 355};
// Fill points of draw slots 1 to 20, all on pixel row 380.
inline constexpr std::array<int, kDrawCount> kSlotFillX = {140, 155, 170, 185, 200, 235, 250, 265, 280, 295,
                                                   330, 345, 360, 375, 390, 425, 440, 455, 470, 485};
inline constexpr int kSlotFillY = 380;

// What the colours of cells and slots mean.
inline constexpr int kBlankCell = kBlue, kPicked = kLightGray, kMiss = kLightBlue, kHit = kRed,
                     kBlankSlot = kLightCyan;

Point CellFillPoint(int number);

// Fills the cell of cell_number (1 to 80; others paint nothing) with cell_color; a drawn
// miss (9) or hit (4) also plays its tone, and a hit prints the hits count.
// Reads: cell_number, cell_color, hits, sound_off, speed.
void PaintCell();
// Fills draw slot slot_index (1 to 20) with cell_color.  Reads: slot_index, cell_color.
void PaintSlot();
// Every cell blank, every slot empty, the top box light blue.
// Writes: cell_number, cell_color, slot_index.
void ClearBoard();

}  // namespace keno
