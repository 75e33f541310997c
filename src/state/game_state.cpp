#include "state/game_state.h"

namespace keno {

GameState game;

}  // namespace keno
