/*
 * Draws one face of the menu bar's boxes and turns a key or click into a box number. The face is a
 * pointer to member, so the same loops serve each menu, and an empty label, a negative fill or a
 * '\0' key marks what a box lacks.
 */
#include "menus/bar_faces.h"

#include "board/colors.h"
#include "board/fields.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace keno {
namespace {

int KeyChoice(Face face, char key) {
    if (key == kEscape) return kQuitBox;
    // The match is exact in case, so letters rely on the upper-casing of WaitForm::Menu.
    for (int n = 1; n <= static_cast<int>(kMenuBar.size()); ++n)
        if ((Box(n).*face).key != '\0' && (Box(n).*face).key == key) return n;
    return kNoBox;
}

int ClickChoice(Face face) {
    if (game.click_y < kBarTopY || game.click_y > kBarBottomY) return kNoBox;
    // Tested before the column, so an edge row counts at any x, even between boxes.
    if (game.click_y == kBarTopY || game.click_y == kBarBottomY) return kBarEdge;
    const int box = BoxAtX(game.click_x);
    return box != kNoBox && (Box(box).*face).key != '\0' ? box : kNoBox;
}

}  // namespace

void PrintLabels(Face face, int first, int last, int skip) {
    for (int n = first; n <= last; ++n) {
        const BoxFace& f = Box(n).*face;
        if (n == skip || f.label.empty()) continue;
        Locate(kLabelRow, f.label_column);
        PrintText(f.label);
    }
}

void BlankLabels(Face face, int first, int last) {
    for (int n = first; n <= last; ++n) {
        const BoxFace& f = Box(n).*face;
        if (f.label.empty()) continue;
        BlankField(LabelField(f));
    }
}

void FillBoxes(Face face, int first, int last, std::optional<int> color) {
    for (int n = first; n <= last; ++n) {
        const BoxFace& f = Box(n).*face;
        // A box with a negative fill is left alone even when color is given.
        if (f.fill >= 0) Paint(Box(n).seed.x, Box(n).seed.y, color.value_or(f.fill), kBorderColor);
    }
}

void PrintHotKeys(Face face, int first, int last, int skip) {
    SetColor(kRed);
    for (int n = first; n <= last; ++n) {
        const BoxFace& f = Box(n).*face;
        if (n == skip || f.key == '\0') continue;
        Locate(kLabelRow, f.key_column);
        PrintText(std::string(1, f.key));
    }
}

int MenuChoice(Face face, const std::string& key) {
    // An empty key means the wait ended by a click, whose position is still in click_x and
    // click_y.
    return key.empty() ? ClickChoice(face) : KeyChoice(face, key[0]);
}

}  // namespace keno
