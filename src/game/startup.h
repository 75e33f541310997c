#pragma once

namespace keno {

// The error trap of the display check: a failing step clears vga_ok.
void ScreenErrorHandler();

// The program's entry: start-up, then the main sequence. Ends through EndProgram or a
// platform error.
void RunGame();

}  // namespace keno
