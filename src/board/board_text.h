#pragma once
// The board text: kBoardLines (58) lines of 72 code page 437 characters, line i printed at
// row i from column 4. The board's regions are the areas its yellow lines enclose.
#include <array>

#include "platform/cp437.h"
#include "state/game_state.h"

namespace keno {

inline constexpr int kBoardWidth = 72;
inline constexpr int kBoardColumn = 4;

extern const std::array<Cp437Text<kBoardWidth>, kBoardLines> kBoardText;

}  // namespace keno
