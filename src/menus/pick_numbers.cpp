#include "menus/pick_numbers.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/centered_text.h"
#include "board/colors.h"
#include "board/fields.h"
#include "board/menu_bar.h"
#include "board/painting.h"
#include "draw/pay_table.h"
#include "input/wait.h"
#include "menus/bar_faces.h"
#include "platform/platform.h"
#include "state/game_state.h"
#include "state/picks_file.h"

namespace keno {
namespace {

constexpr Face kPick = &MenuBox::pick;

struct Band {
    int first, last, adds;
};

// The pixel bands a click picks in, over the board's cells: the row band gives the tens,
// the column band the units. The row bands leave out y 218 to 236, the "NUMBERS PICKED"
// line between the two halves of the board.
constexpr Band kRowBands[] = {{93, 124, 0},   {125, 155, 10}, {156, 189, 20}, {190, 217, 30},
                              {237, 269, 40}, {270, 301, 50}, {302, 333, 60}, {334, 361, 70}};
constexpr Band kColumnBands[] = {{39, 90, 1},    {91, 146, 2},   {147, 201, 3}, {202, 257, 4},
                                 {258, 314, 5},  {315, 369, 6},  {370, 425, 7}, {426, 482, 8},
                                 {483, 538, 9},  {539, 593, 10}};

// A click inside the bar's rows from this x on ends the picking: the END box, and also the
// empty boxes 3 to 6 and the gaps between them.
constexpr int kEndFromX = 176;

struct HelpLine {
    int row;
    std::string_view text;
};

constexpr HelpLine kMouseHelp[] = {{3, "Pick 1 to 10 Numbers!"},
                                   {5, "Point and Click! on number to mark."},
                                   {6, "After you pick your numbers,"},
                                   {7, "Click! on END to quit pick."},
                                   {9, "Hit any key to use keyboard."}};
constexpr HelpLine kKeysHelp[] = {{3, "Pick 1 to 10 Numbers!"},
                                  {5, "Pick a number(1-80) and Hit(enter)"},
                                  {6, "Check UPRleft corner of screen for"},
                                  {7, "number picked before you Hit(enter)"},
                                  {9, "Hit (enter), no number picked to end."}};

struct Signal {
    int hz;
    double ticks;
};

// Played for a click that picks nothing, with the sound on or off.
constexpr Signal kOutsideSignal[] = {{1200, 3}, {400, 3}, {1200, 3}, {400, 3}};

std::optional<int> BandOf(int pixel, std::span<const Band> bands) {
    for (const Band& b : bands)
        if (pixel >= b.first && pixel <= b.last) return b.adds;
    return std::nullopt;
}

bool InBarRows() { return game.click_y > kBarTopY && game.click_y < kBarBottomY; }

void PrintHelp(std::span<const HelpLine> lines) {
    ClearPayArea();
    SetColor(kLightRed);
    for (const HelpLine& line : lines) PrintCentered(line.row, line.text);
}

// Takes `number` at the next position and shows the new count and its pay table.
void Accept(int& position, int16_t number) {
    ++position;
    game.picks[position] = number;
    game.pick_count = static_cast<int16_t>(position);
    ShowPickCount();
    ShowPayTable();
}

// The HELP and END boxes, as labels in yellow boxes of blue, or blanked and black.
void ShowPickBoxes() {
    PrintLabels(kPick, 1, kEndBox);
    FillBoxes(kPick, 1, kEndBox);
}

void EmptyPickBoxes() {
    BlankLabels(kPick, 1, kEndBox);
    FillBoxes(kPick, 1, kEndBox, kBlack);
}

// Departure: the entry goes on from the picks already made by mouse, rather than from
// position 1 again, so that picks, pick_count, the board and the saved file always agree;
// an empty entry thus ends the picking once any number is picked.
void KeyboardEntry(int& position) {
    EmptyPickBoxes();
    PickHelpKeys();
    for (;;) {
        Locate(kEntryLine.row, kEntryLine.column);
        const int16_t number = InputNumber("");
        if (number == 0 && position == 0) {
            PickHelpKeys();
        } else if (number == 0) {
            break;
        } else if (number >= 1 && number <= kBoardNumbers) {
            game.cell_number = number;
            PaintCell();
            Accept(position, number);
            if (position == kMaxPicks) break;
        } else {
            Beep();
        }
    }
    BlankField(kEntryLine, LineEnd::Yes);
}

void OutsideSignal() {
    for (const Signal& s : kOutsideSignal) Tone(s.hz, s.ticks);
}

}  // namespace

void PickHelpMouse() { PrintHelp(kMouseHelp); }
void PickHelpKeys() { PrintHelp(kKeysHelp); }

// Departure: a click between the two halves of the board (y 218 to 236) picks nothing and
// plays the outside signal, since it lies on no cell; it does not pick a number of the row
// above.
void CellAtMouse() {
    game.cell_number = 0;
    if (InBarRows() && BoxAtX(game.click_x) == kHelpBox) PickHelpMouse();
    const std::optional<int> tens = BandOf(game.click_y, kRowBands);
    const std::optional<int> units = BandOf(game.click_x, kColumnBands);
    if (!tens || !units) {
        OutsideSignal();
        return;
    }
    game.cell_number = static_cast<int16_t>(*tens + *units);
}

void PickNumbers() {
    ClearBoard();
    ClearMenuBar();
    ShowPickBoxes();
    PickHelpMouse();
    game.picks = {};
    game.pick_count = 0;
    game.cell_color = kPicked;
    int position = 0;
    while (position < kMaxPicks) {
        if (!WaitForClickOrKey(WaitForm::Picking).empty()) {
            KeyboardEntry(position);
            break;
        }
        if (InBarRows() && game.click_x >= kEndFromX) break;
        CellAtMouse();
        PaintCell();
        if (game.cell_number >= 1 && game.cell_number <= kBoardNumbers) Accept(position, game.cell_number);
    }
    SavePicks();
}

}  // namespace keno
