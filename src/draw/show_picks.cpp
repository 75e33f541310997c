/*
 * Paints the picks into their cells, then shows their count and pay table.
 */
#include "draw/show_picks.h"

#include "board/fields.h"
#include "board/painting.h"
#include "draw/pay_table.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {

void ShowPicks() {
    game.cell_color = kPicked;
    for (int i = 1; i <= kMaxPicks; ++i) {
        game.cell_number = game.picks[i];
        PaintCell();
        // Tested after painting, so the 0 that ends a short list reaches PaintCell too.
        if (game.picks[i] == 0) break;
    }
    ShowPickCount();
    ShowPayTable();
}

}  // namespace keno
