/*
 * Defines the shared game state and centres text through it: center_text is stored first because
 * CenterColumn measures it.
 */
#include "game/game_state.h"

#include "platform/platform.h"

namespace keno {

GameState game;

int16_t CenterColumn() { return static_cast<int16_t>(41 - static_cast<int>(game.center_text.size()) / 2); }

void PrintCentredLine(std::string_view text) {
    game.center_text = text;
    Locate({}, CenterColumn());
    PrintText(game.center_text, LineEnd::Yes);
}

}  // namespace keno
