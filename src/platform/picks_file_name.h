#pragma once
// The name of the game's one saved file, in the folder of --dir. The command line checks the
// outputs of a run against it, so that none is written over the picks.
namespace keno {

inline constexpr const char* kPicksFile = "DUDE10.DAT";

}  // namespace keno
