/*
 * Parses decimal seconds into whole hundredths without floating point.
 */
#include "platform/day_clock.h"

namespace keno {

bool ParseHundredths(const std::string& text, int64_t& hundredths) {
    const std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
    // Twelve digits at most keep the product within 64 bits; "12." and ".5" are refused.
    if (whole.empty() || whole.size() > 12 || frac.size() > 2 || (dot != std::string::npos && frac.empty()))
        return false;
    for (char c : whole + frac)
        if (c < '0' || c > '9') return false;
    // A single decimal counts tenths: "12.5" gives 1200 + 50.
    hundredths = std::stoll(whole) * 100 + (frac.empty() ? 0 : std::stoll(frac) * (frac.size() == 1 ? 10 : 1));
    return true;
}

}  // namespace keno
