#pragma once
// The game's one global record. Every procedure reads and writes its fields directly and
// passes values through them: a caller sets cell_number and cell_color, then calls PaintCell.
#include <array>
#include <cstdint>
#include <string>

#include "facts/game_facts.h"
#include "platform/error.h"

namespace keno {

// A fixed array indexed from 1, as the game counts. An index out of range is the platform's
// "Subscript out of range", reported like every other fatal error.
template <typename T, int N>
struct OneBased {
    std::array<T, N> items{};
    T& operator[](int i) { return items[Index(i)]; }
    const T& operator[](int i) const { return items[Index(i)]; }
    static constexpr int size() { return N; }

private:
    static std::size_t Index(int i) {
        if (i < 1 || i > N) throw PlatformError(ErrorCode::SubscriptOutOfRange, "OneBased");
        return static_cast<std::size_t>(i - 1);
    }
};

inline constexpr int kBoardLines = 58;  // the board text's lines, printed at rows 1 to 58

struct GameState {
    // Departure: credits are held in 32 bits, not 16, so that a win of 36000 or 40000 and
    // long play never wrap; the screen number format and the state dump show the true value.
    int32_t credits = 0;
    int16_t bet = 0;
    int16_t hits = 0;
    int16_t pick_count = 0;
    OneBased<int16_t, kMaxPicks> picks;  // in picking order; the first 0 ends the list
    OneBased<int16_t, kDrawCount> draws;
    int16_t cell_number = 0;
    int16_t cell_color = 0;
    int16_t slot_index = 0;
    int16_t sound_off = 0;  // 0 = on; toggled by bitwise NOT, so off is -1
    int16_t speed = 0;      // tone length in clock ticks that paces every animation
    int16_t vga_ok = 0;
    int16_t mouse_present = 0;
    int16_t mouse_ax = 0, mouse_bx = 0, mouse_cx = 0, mouse_dx = 0;
    int16_t click_x = 0, click_y = 0;
    std::string center_text;                         // code page 437
    OneBased<std::string, kBoardLines> board_lines;  // code page 437
};

extern GameState game;

}  // namespace keno
