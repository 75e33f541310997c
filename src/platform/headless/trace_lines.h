#pragma once
// The trace's tone and beep lines, formatted directly: they are most of a long trace.
#include <cstdint>
#include <string>

namespace keno {

// {"t_us":N,"tone":F,"ticks":D} and a line end, added to `out`: the ticks as an integer when
// they are whole (and fit in 64 bits), otherwise in the JSON library's layout (fixed from 1e-4
// up to 1e15, else with an exponent) with the shortest digits that read back the same. For the
// lengths the game plays (whole and half ticks, the count-up's 0.2) that is the library's text
// to the byte; for some others the library writes more digits than it needs.
void AppendToneLine(std::string& out, int64_t t_us, int hz, double ticks);
// {"t_us":N,"beep":true} and a line end.
void AppendBeepLine(std::string& out, int64_t t_us);

}  // namespace keno
