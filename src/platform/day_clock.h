#pragma once
// The time of day as the game's Timer counts it: hundredths of a second after midnight.
#include <cstdint>
#include <string>

namespace keno {

inline constexpr int64_t kHundredthsPerDay = 24 * 60 * 60 * 100;
// Noon: where a run's timer starts unless it is told otherwise (--clock).
inline constexpr int64_t kNoonHundredths = 43200 * 100;

// Seconds with up to two decimals, as "43200" or "12.5", in hundredths; false if malformed.
bool ParseHundredths(const std::string& text, int64_t& hundredths);

}  // namespace keno
