#pragma once
// The game's keys, each once: the name scripts give it, what ReadKey returns for it, and what
// each backend's keyboard calls it. The other printable keys come as text (SDL's text input,
// the browser's KeyboardEvent.key) and need no row.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace keno {

struct KeyFacts {
    std::string_view name;  // as scripts write it
    char character;         // the key's character, or 0 for a key without one
    int scan_code;          // for a key without a character, its PC scan code
    // SDL's codes for the key (0: none): for a key with a character its keycode, what the
    // keyboard layout makes of the key; for one without, its scancode, where the key sits.
    std::array<int32_t, 2> sdl;
    // The browser's KeyboardEvent.code values for the key ("": none).
    std::array<std::string_view, 2> browser;

    // What ReadKey returns for the key.
    std::string Key() const;
};

// SDL's numbers, without SDL: its scancodes are the keys' USB HID usage ids, and its keycode
// of a key is the key's character or, for a key without one, its scancode with this bit set.
// The table's test checks them by SDL's own names for the keys.
inline constexpr int32_t kSdlScancodeBit = 1 << 30;

// Space comes as text on both backends, F11 and F12 stay the window's and the browser's (see
// their Departure notes); scripts can press all three.
inline constexpr KeyFacts kKeyTable[] = {
    {"Enter", '\r', 0, {'\r', kSdlScancodeBit | 88}, {"Enter", "NumpadEnter"}},
    {"Esc", '\x1B', 0, {'\x1B'}, {"Escape"}},
    {"Backspace", '\b', 0, {'\b'}, {"Backspace"}},
    {"Tab", '\t', 0, {'\t'}, {"Tab"}},
    {"Space", ' ', 0, {}, {}},
    {"F1", 0, scan::kF1, {58}, {"F1"}},
    {"F2", 0, scan::kF1 + 1, {59}, {"F2"}},
    {"F3", 0, scan::kF1 + 2, {60}, {"F3"}},
    {"F4", 0, scan::kF1 + 3, {61}, {"F4"}},
    {"F5", 0, scan::kF1 + 4, {62}, {"F5"}},
    {"F6", 0, scan::kF1 + 5, {63}, {"F6"}},
    {"F7", 0, scan::kF1 + 6, {64}, {"F7"}},
    {"F8", 0, scan::kF1 + 7, {65}, {"F8"}},
    {"F9", 0, scan::kF1 + 8, {66}, {"F9"}},
    {"F10", 0, scan::kF10, {67}, {"F10"}},
    {"F11", 0, scan::kF11, {}, {}},
    {"F12", 0, scan::kF12, {}, {}},
    {"Home", 0, scan::kHome, {74}, {"Home"}},
    {"Up", 0, scan::kUp, {82}, {"ArrowUp"}},
    {"PgUp", 0, scan::kPgUp, {75}, {"PageUp"}},
    {"Left", 0, scan::kLeft, {80}, {"ArrowLeft"}},
    {"Right", 0, scan::kRight, {79}, {"ArrowRight"}},
    {"End", 0, scan::kEnd, {77}, {"End"}},
    {"Down", 0, scan::kDown, {81}, {"ArrowDown"}},
    {"PgDn", 0, scan::kPgDn, {78}, {"PageDown"}},
    {"Ins", 0, scan::kIns, {73}, {"Insert"}},
    {"Del", 0, scan::kDel, {76}, {"Delete"}},
};

// The key a script names, or nullptr.
const KeyFacts* KeyNamed(std::string_view name);
// How a script line writes a key: its character when printable, else its name; "" for a key
// without either.
std::string KeyName(const std::string& key);
// The game key of an SDL key press (keycode and scancode), or "" for none.
std::string KeyFromSdl(int32_t keycode, int scancode);

}  // namespace keno
