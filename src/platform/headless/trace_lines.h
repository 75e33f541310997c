#pragma once
// The trace's lines, formatted directly: tones and beeps are most of a long trace, and an input
// line comes at every wait.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace keno {

// {"t_us":N,"tone":F,"ticks":D} and a line end, added to `out`: the ticks as an integer when
// they are whole (and fit in 64 bits), otherwise in the JSON library's layout (fixed from 1e-4
// up to 1e15, else with an exponent) with the shortest digits that read back the same. For the
// lengths the game plays (whole and half ticks, the count-up's 0.2) that is the library's text
// to the byte; for some others the library writes more digits than it needs.
void AppendToneLine(std::string& out, int64_t t_us, int hz, double ticks);
// The same lines, the part after the time kept from the lines before for the last few pitches
// and lengths: a game plays a few of them again and again.
class ToneLines {
public:
    void Append(std::string& out, int64_t t_us, int hz, double ticks);

private:
    struct Tail {
        int hz = -1;
        double ticks = -1;
        std::string text;
    };
    std::array<Tail, 8> tails_;
    std::size_t next_ = 0;  // the one a new tail takes
};// {"t_us":N,"beep":true} and a line end.
void AppendBeepLine(std::string& out, int64_t t_us);
// {"t_us":N,"input":"LINE"} and a line end, as the JSON library writes it: a line of printable
// ASCII (a script's keys, clicks and waits) as it is, any other through the library.
void AppendInputLine(std::string& out, int64_t t_us, std::string_view line);

}  // namespace keno
