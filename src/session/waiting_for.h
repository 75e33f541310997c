#pragma once
// What the game waits for at one of its input waits, read from the game's state and from what
// the page shows: the report's line, the board's grid, the menu bar's labels and the entry
// line of picking.
#include <string>

#include "board/menu_bar.h"
#include "session/facts.h"

namespace keno {

class Page;

// Whether the menu bar shows `face`'s labels (MenuBox::main, ::bet or ::pick) in its first and
// last boxes, which tell the faces apart.
bool BarShows(const Page& page, BoxFace MenuBox::*face);

// The kind of the wait the game is in (or would be in at its next wait, the page as it is),
// with the report's message for a report.  Reads: vga_ok.
WaitBegan WaitingFor(const Page& page);

}  // namespace keno
