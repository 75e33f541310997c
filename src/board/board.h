#pragma once
// The board on screen: its text, its fixed fields and the regions its yellow lines close.
#include <array>

namespace keno {

struct Point {
    int x, y;
};

inline constexpr int kBorderColor = 14;  // every board line and label; the fills stop at it
inline constexpr Point kTopBoxFillPoint = {152, 10};
// Menu boxes 1 to 7, from the left.
inline constexpr std::array<Point, 7> kMenuBoxFillPoints = {
    {{40, 430}, {120, 430}, {200, 430}, {280, 430}, {360, 430}, {440, 430}, {520, 430}}};

// Copies the board text into board_lines.
void ReadBoardLines();
// Sets up the screen and draws the whole board; credits 200 and bet 0 are shown.
void DrawBoard();
// Blanks the labels of the seven menu boxes and fills the boxes black.
void ClearMenuBar();
// Fills the top box light blue and blanks its nine text rows.
void ClearPayArea();

}  // namespace keno
