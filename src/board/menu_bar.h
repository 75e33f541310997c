#pragma once
// The menu bar: seven boxes on board rows 54 to 58, numbered 1 to 7 from the left. One table
// holds each box's fill seed, mouse range and the face each menu gives it; the main menu,
// the bet menu, number picking, ClearMenuBar and the tests all read it. The seeds lie on
// pixel row 430 inside the boxes the board text draws; the mouse ranges are the game's own,
// a little narrower than the boxes and not all of one width.
#include <array>
#include <string_view>

#include "board/board.h"
#include "board/colors.h"
#include "board/fields.h"

namespace keno {

inline constexpr int kLabelRow = 56;  // every label and hot-key letter
inline constexpr Field kSoundStateField{57, 36, 7};  // ": ON  :" and ": OFF :"

// Clicks count only between these pixel rows; a click exactly on either one counts as no box.
inline constexpr int kBarTopY = 430, kBarBottomY = 458;

// What one menu shows in one box.
struct BoxFace {
    std::string_view label;  // printed at kLabelRow in yellow; empty: the box shows nothing
    int label_column;
    char key;                // the hot key (upper case) and its letter in red; '\0': not a choice
    int key_column;
    int fill;                // the box's colour; -1: not filled
};

// Where a face's label stands, over the label's width.
constexpr Field LabelField(const BoxFace& face) {
    return {kLabelRow, face.label_column, static_cast<int>(face.label.size())};
}

struct MenuBox {
    Point seed;
    int first_x, last_x;  // clicks in this x range (inclusive) choose the box
    // ClearMenuBar blanks this many columns from the main label's column: five cover the
    // five-character labels and the first five of the six-character ones, whose last is a blank.
    int blank_width;
    BoxFace main, bet, pick;
};

inline constexpr std::array<MenuBox, 7> kMenuBar = {{
    // seed       mouse x   blank  main menu                        bet menu                         picking
    {{40, 430},  38, 96,   5, {"Erase ", 7, 'E', 7, kBlue},   {"Bet 1", 7, '1', 11, kBlue},   {" HELP", 7, '\0', 0, kBlue}},
    {{120, 430}, 118, 176, 5, {"Start ", 17, 'S', 17, kBlue}, {"Bet 2", 17, '2', 21, kBlue},  {"", 0, '\0', 0, -1}},
    {{200, 430}, 198, 257, 5, {" Bet  ", 27, 'B', 28, kBlue}, {"Bet 3", 27, '3', 31, kBlue},  {"", 0, '\0', 0, -1}},
    {{280, 430}, 278, 337, 5, {"Sound ", 37, 'T', 36, kBlue}, {"Bet 4", 37, '4', 41, kBlue},  {"", 0, '\0', 0, -1}},
    {{360, 430}, 358, 417, 6, {"Slower", 47, '<', 46, kBlue}, {"      ", 47, '\0', 0, kLightBlue}, {"", 0, '\0', 0, -1}},
    {{440, 430}, 438, 497, 6, {"Faster", 57, '>', 56, kBlue}, {"      ", 57, '\0', 0, kLightBlue}, {"", 0, '\0', 0, -1}},
    {{520, 430}, 518, 593, 6, {" Quit ", 67, 'Q', 68, kBlue}, {"  Quit", 67, 'Q', 69, kBlue},  {"  END ", 67, '\0', 0, kBlue}},
}};

// Box numbers, 1-based as the player counts them.
inline constexpr int kEraseBox = 1, kStartBox = 2, kBetBox = 3, kSoundBox = 4, kSlowerBox = 5,
                     kFasterBox = 6, kQuitBox = 7;
inline constexpr int kHelpBox = 1, kEndBox = 7;

inline constexpr char kEscape = 27;  // chooses Quit like Q, in both menus

inline const MenuBox& Box(int number) { return kMenuBar[static_cast<std::size_t>(number - 1)]; }

// The box whose mouse range holds x, or 0 for none.
int BoxAtX(int x);

}  // namespace keno
