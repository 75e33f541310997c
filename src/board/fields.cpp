/*
 * Prints numbers, words and blanks at fixed places, the hits, pick count and paid displays going
 * through the shared field printers.
 */
#include "board/fields.h"

#include <string>

#include "board/colors.h"
#include "state/game_state.h"

namespace keno {

// The field's width is not consulted, so a longer number runs past it.
void PrintNumberIn(const Field& field, int color, int32_t n, LineEnd end) {
    SetColor(color);
    Locate(field.row, field.column);
    PrintNumber(n, end);
}

void PrintTextIn(const Field& field, int color, std::string_view text, LineEnd end) {
    SetColor(color);
    Locate(field.row, field.column);
    PrintText(text, end);
}

void BlankField(const Field& field, LineEnd end) {
    Locate(field.row, field.column);
    PrintText(std::string(field.width, ' '), end);
}

void ShowHits() { PrintNumberIn(kHitsField, kLightRed, game.hits); }

void ShowPickCount() { PrintNumberIn(kPickCountField, kYellow, game.pick_count); }

// The count continues where the label left the cursor, in the colour set for the label.
void ShowPaid(int color, int32_t count) {
    PrintTextIn(kPaidField, color, kPaidLabel);
    PrintNumber(count);
}

}  // namespace keno
