#pragma once
// The saved picks: "DUDE10.DAT" in the working directory, one number per line with CR LF,
// the picks in picking order up to and including the first 0, at most 10 lines.

namespace keno {

inline constexpr const char* kPicksFile = "DUDE10.DAT";

// Reads the picks into picks and pick_count. A missing file is no picks: a fresh install
// starts with an empty board and the file is created at the first save.
void LoadPicks();
// Writes picks to the file, replacing it whole.
void SavePicks();

}  // namespace keno
