/*
 * Centres text by storing it in game.center_text first, because CenterColumn measures that stored
 * copy and takes no argument.
 */
#include "board/centered_text.h"

#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {

// Five characters give 41 - 2 = 39 and fill columns 39 to 43.
int16_t CenterColumn() { return static_cast<int16_t>(41 - static_cast<int>(game.center_text.size()) / 2); }

void PrintCenteredLine(std::string_view text) {
    game.center_text = text;
    Locate({}, CenterColumn());
    PrintText(game.center_text, LineEnd::Yes);
}

void PrintCentered(int row, std::string_view text) {
    game.center_text = text;
    Locate(row, CenterColumn());
    PrintText(game.center_text);
}

}  // namespace keno
