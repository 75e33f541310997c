#pragma once
// The facts of the game that every layer counts by, the command line's messages and the
// platform's files included: the board, the picks, the draw, the bet and the saved file.
#include <cstdint>

namespace keno {

inline constexpr int kBoardNumbers = 80;  // the numbers of the board, from which the draw takes 20
inline constexpr int kMaxPicks = 10;
inline constexpr int kDrawCount = 20;
inline constexpr int kMaxBet = 4;  // credits a game, from 1
inline constexpr int32_t kStartCredits = 200;
// The game's one saved file, in the folder of --dir: the picks.
inline constexpr const char* kPicksFile = "DUDE10.DAT";

}  // namespace keno
