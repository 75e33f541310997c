/*
 * Colours number cells and draw slots by filling from a fixed point up to the yellow border.
 * Number, slot and colour come from the shared game state, so callers set those before painting;
 * ClearBoard does so itself and leaves the last values there.
 */
#include "board/painting.h"

#include "board/fields.h"
#include "board/sounds.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {
namespace {

// The draw's tone; with the sound off an inaudible tone twice as long keeps the pace.
void DrawTone(int hz) {
    // Dividing by 2.0 keeps the half of an odd speed: 3 gives 1.5.
    if (game.sound_off != 0)
        Pause(game.speed);
    else
        Tone(hz, game.speed / 2.0);
}

}  // namespace

// Number 37 takes x index 6 and y index 3, so {415, 211}; the number must be 1 to 80.
Point CellFillPoint(int number) { return {kCellFillX[(number - 1) % 10], kCellFillY[(number - 1) / 10]}; }

void PaintCell() {
    if (game.cell_number >= 1 && game.cell_number <= kBoardNumbers) {
        const Point p = CellFillPoint(game.cell_number);
        Paint(p.x, p.y, game.cell_color, kBorderColor);
    }
    // Outside the range test above, so these colours sound even when no cell is painted.
    if (game.cell_color == kMiss) DrawTone(kMissHz);
    if (game.cell_color == kHit) {
        ShowHits();
        DrawTone(kHitHz);
    }
}

void PaintSlot() {
    if (game.slot_index < 1 || game.slot_index > kDrawCount) return;
    Paint(kSlotFillX[game.slot_index - 1], kSlotFillY, game.cell_color, kBorderColor);
}

void ClearBoard() {
    // Neither the miss nor the hit colour, so the 80 cells are painted without tones.
    game.cell_color = kBlankCell;
    for (int n = 1; n <= kBoardNumbers; ++n) {
        game.cell_number = static_cast<int16_t>(n);
        PaintCell();
    }
    game.cell_color = kBlankSlot;
    for (int k = 1; k <= kDrawCount; ++k) {
        game.slot_index = static_cast<int16_t>(k);
        PaintSlot();
    }
    Paint(kTopBoxFillPoint.x, kTopBoxFillPoint.y, kLightBlue, kBorderColor);
}

}  // namespace keno
