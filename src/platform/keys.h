#pragma once
// The keyboard: a queue of what ReadKey returns, one character or, for a key without a
// character, character 0 followed by the PC scan code.
#include <deque>
#include <string>

namespace keno {

std::string CharacterKey(char c);
std::string ExtendedKey(int scan_code);

// Scan codes of the keys without a character.
namespace scan {
inline constexpr int kF1 = 59, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
inline constexpr int kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
}  // namespace scan

using KeyQueue = std::deque<std::string>;

}  // namespace keno
