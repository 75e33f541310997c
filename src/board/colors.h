#pragma once
// The 16 colour indices of the standard VGA palette by their usual names; the board gives
// them their meanings (below and in painting.h).

namespace keno {

inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                     kBrown = 6, kLightGray = 7, kDarkGray = 8, kLightBlue = 9, kLightGreen = 10,
                     kLightCyan = 11, kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15;

inline constexpr int kBorderColor = kYellow;  // every board line and label; the fills stop at it

}  // namespace keno
