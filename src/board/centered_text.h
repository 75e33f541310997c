#pragma once
// Centring a text on the board's 80 columns through center_text.

#include <cstdint>
#include <string_view>

namespace keno {

// The column at which center_text is printed centred: 41 - length / 2, rounded down.
// Reads: center_text.
int16_t CenterColumn();

// center_text := text; Locate at its centred column on the current row; print it with a
// line end. Writes: center_text.
void PrintCenteredLine(std::string_view text);

// center_text := text; Locate at `row` and its centred column; print it without a line end.
// Writes: center_text.
void PrintCentered(int row, std::string_view text);

}  // namespace keno
