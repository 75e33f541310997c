#pragma once
// The saved picks: "DUDE10.DAT" in the working directory, one number per line with CR LF,
// the picks in picking order up to and including the first 0, at most 10 lines.

namespace keno {

// Reads the picks into picks and pick_count; zeros in the file are skipped.
// Departure: a missing file is no picks, not the "File not found" report, so that a fresh
// install starts with an empty board; the file is made at the first save.
// Writes: picks, pick_count.
void LoadPicks();
// Writes picks up to and including the first 0 (ten without one), replacing the file whole.
// Reads: picks.
void SavePicks();

}  // namespace keno
