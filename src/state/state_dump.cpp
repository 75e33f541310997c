/*
 * Copies the global game record, all but board_lines, into the caller's JSON object, overwriting
 * any keys of the same names.
 */
#include "state/state_dump.h"

#include "state/game_state.h"
#include "platform/cp437.h"

namespace keno {

void AddGameFields(nlohmann::json& s) {
    const GameState& g = game;
    s["credits"] = g.credits;
    s["bet"] = g.bet;
    s["hits"] = g.hits;
    s["pick_count"] = g.pick_count;
    // All ten places go in, whatever pick_count says.
    s["picks"] = g.picks.items;
    s["draws"] = g.draws.items;
    s["cell_number"] = g.cell_number;
    s["cell_color"] = g.cell_color;
    s["slot_index"] = g.slot_index;
    s["sound_off"] = g.sound_off;
    s["speed"] = g.speed;
    s["vga_ok"] = g.vga_ok;
    s["mouse_present"] = g.mouse_present;
    s["mouse_ax"] = g.mouse_ax;
    s["mouse_bx"] = g.mouse_bx;
    s["mouse_cx"] = g.mouse_cx;
    s["mouse_dx"] = g.mouse_dx;
    s["click_x"] = g.click_x;
    s["click_y"] = g.click_y;
    // The JSON library's dump() throws by default on invalid UTF-8, which raw code page 437 bytes
    // above 127 could be.
    s["center_text"] = Cp437ToUtf8(g.center_text);
}

}  // namespace keno
