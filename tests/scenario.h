#pragma once
// What the scenario tests expect of whole games, written down from the game's rules on their
// own: the board's fill points, the random generator and timer, the draw of 20 numbers, what it
// pays (expected_pays.h), the tones of the trace and the saved picks file's bytes. None of it calls game code, so the
// tests check the game independently.
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "expected_pays.h"
#include "harness.h"

namespace keno::test {

struct Pixel {
    int x, y;
};

// The board's fill points: cells by the last digit's column and the row of tens, slots on
// pixel row 380, menu boxes 1 to 7 on pixel row 430.
inline constexpr std::array<int, 10> kCellX = {80, 134, 191, 246, 303, 359, 415, 469, 527, 581};
inline constexpr std::array<int, 8> kCellY = {115, 147, 179, 211, 259, 290, 323, 355};
inline constexpr std::array<int, 20> kSlotX = {140, 155, 170, 185, 200, 235, 250, 265, 280, 295,
                                               330, 345, 360, 375, 390, 425, 440, 455, 470, 485};
inline constexpr std::array<int, 7> kMenuX = {40, 120, 200, 280, 360, 440, 520};
// A cell's fill point also lies in the cell's click bands, so clicking it picks the number.
inline Pixel CellPoint(int n) { return {kCellX[(n - 1) % 10], kCellY[(n - 1) / 10]}; }
inline Pixel SlotPoint(int k) { return {kSlotX[k - 1], 380}; }
inline Pixel MenuPoint(int box) { return {kMenuX[box - 1], 430}; }

// The generator: a 24-bit state, stepped by a linear congruence, reseeded from the upper
// 32 bits of a double through its middle 16 bits.
class RandomModel {
public:
    float Next();
    void Seed(double x);

private:
    uint32_t s_ = 327680;
};

// The timer at virtual time t_us of a run started at `clock_hundredths`, as a single.
float TimerAt(int64_t clock_hundredths, int64_t t_us);

// The 20 numbers of one game: every number (and every retry after a repeat) is drawn after a
// fresh seed; the generator's state carries on into the next game. The game seeds with its
// single timer widened to a double and scales in single precision; `seed` and
// `single_product` = false model the same in double, to show that a case tells them apart.
std::vector<int> ModelDraw(RandomModel& random, double seed, bool single_product = true);

// Picks that `hits` numbers of `draw` are among: the first `hits` drawn numbers, then
// numbers that were not drawn, `count` in all.
std::vector<int> PicksWithHits(const std::vector<int>& draw, int count, int hits);

// Virtual microseconds a tone of `ticks` clock ticks lasts.
int64_t ToneMicros(double ticks);

// One tone of a trace: frequency and ticks (a beep is 0 Hz).
struct Sound {
    int hz;
    double ticks;
    bool operator==(const Sound&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Sound& s);

// The index in the trace of the n-th (from 0) delivered input written as `line`, or -1.
int InputIndex(const std::vector<nlohmann::json>& trace, const std::string& line, int n = 0);
// The tones and beeps from trace entry `from` up to the next input (or the end).
std::vector<Sound> SoundsFrom(const std::vector<nlohmann::json>& trace, int from);
// The sounds that follow the input `line` (its last delivery).
std::vector<Sound> SoundsAfter(const GameRun& run, const std::string& line);
// Whether every tone from entry `from` up to the next input starts when the one before it
// ends (an input also waits for the tone before it): "" when it does, else the first mismatch.
std::string CheckToneChain(const std::vector<nlohmann::json>& trace, int from);

// The tones of one game from Start to "GAME OVER": the charge, the pause after it, the reveal
// and the count-up of `win`.
std::vector<Sound> GameSounds(int bet, int speed, bool sound_off, const std::vector<int>& draws,
                              const std::vector<int>& picks, int64_t win);
// The count-up alone.
std::vector<Sound> CountUpSounds(int speed, bool sound_off, int64_t win);

// The saved picks file as the game writes it: the numbers up to the first 0, CR LF each.
std::string PicksFileBytes(const std::vector<int>& picks);

// The run's `picks` field as a list ending before the first 0.
std::vector<int> PicksOf(const GameRun& run);

// A run from a saved picks file and a start clock.
RunSetup SetupWith(const std::vector<int>& picks, int64_t clock_hundredths = kNoonHundredths);

// Colour of the cell of number n on the run's page.
int CellColor(const GameRun& run, int n);
int SlotColor(const GameRun& run, int k);
int MenuColor(const GameRun& run, int box);

}  // namespace keno::test
