#pragma once
// The board on screen: its text, its fixed fields and the regions its yellow lines close.

namespace keno {

struct Point {
    int x, y;
};

// Inside the top box, clear of its text rows' printed characters.
inline constexpr Point kTopBoxFillPoint = {152, 10};

// Copies the board text into board_lines.  Writes: board_lines.
void ReadBoardLines();
// Sets up the screen and prints the whole board with the credits and the bet.
// Reads: board_lines, credits, bet.  Writes: cell_number, cell_color, slot_index.
void DrawBoard();
// Blanks the labels of the seven menu boxes and fills the boxes black (kBlack); the colour is
// then kYellow.
void ClearMenuBar();
// Fills the top box light blue and blanks its nine text rows.
void ClearPayArea();

}  // namespace keno
