#pragma once
// Start-up and the main sequence.

namespace keno {

// The error trap of the display check: a failing step clears vga_ok.  Writes: vga_ok.
void ScreenErrorHandler();

// The program's entry: start-up, the first bet, then the main menu for ever. Ends only
// through EndProgram, a platform error, or input that will never come.
// Writes: every GameState field, through the procedures it calls.
[[noreturn]] void MainSequence();

}  // namespace keno
