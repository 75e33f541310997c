/*
 * Predicts what a game draws and sounds like, and turns a run's trace and page into values to
 * compare with that. TimerAt yields the seed for ModelDraw, whose numbers feed GameSounds;
 * SoundsFrom extracts the list to hold against it. A RandomModel carries state between draws, so a
 * run of several games needs one model, drawn from in game order.
 */
#include "scenario.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <ostream>

#include "platform/day_clock.h"

namespace keno::test {

float RandomModel::Next() {
    s_ = static_cast<uint32_t>((uint64_t{s_} * 16598013u + 12820163u) % (1u << 24));
    // A 24-bit state fits a float exactly, so the result stays below 1. The initial 327680 steps
    // to 11837123, about 0.7055.
    return static_cast<float>(s_) / 16777216.0f;
}

void RandomModel::Seed(double x) {
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const uint32_t high = static_cast<uint32_t>(bits >> 48) & 0xFFFF;
    const uint32_t middle = static_cast<uint32_t>(bits >> 32) & 0xFFFF;
    // The low byte survives reseeding, so the same seed can give another number; ModelDraw relies
    // on this to get past repeats.
    s_ = ((high ^ middle) << 8) | (s_ & 0xFF);
}

float TimerAt(int64_t clock_hundredths, int64_t t_us) {
    // Part hundredths are dropped before the wrap: 8639990 with t_us 259999 adds 25 and gives 15,
    // returned as 0.15.
    const int64_t hundredths = (clock_hundredths + t_us / 10'000) % kHundredthsPerDay;
    return static_cast<float>(hundredths) / 100.0f;
}

std::vector<int> ModelDraw(RandomModel& random, double seed, bool single_product) {
    std::vector<int> draws;
    while (draws.size() < 20) {
        random.Seed(seed);
        const float r = random.Next();
        // Rounding to single can lift a product to the next whole number: state 13841203 gives 66
        // in single but just under 66 in double, so the number is 67 or 66.
        const double product = single_product ? double{r * 80.0f} : double{r} * 80.0;
        const int number = static_cast<int>(std::floor(product)) + 1;
        if (std::find(draws.begin(), draws.end(), number) == draws.end()) draws.push_back(number);
    }
    return draws;
}

// Misses are taken downwards from 80, so count must leave enough undrawn numbers; hits may exceed
// neither count nor the draw's size.
std::vector<int> PicksWithHits(const std::vector<int>& draw, int count, int hits) {
    std::vector<int> picks(draw.begin(), draw.begin() + hits);
    for (int n = 80; static_cast<int>(picks.size()) < count; --n)
        if (std::find(draw.begin(), draw.end(), n) == draw.end()) picks.push_back(n);
    return picks;
}

int64_t ToneMicros(double ticks) { return std::llround(ticks * 1'000'000.0 / 18.2); }

std::ostream& operator<<(std::ostream& out, const Sound& s) {
    if (s.hz == 0) return out << "beep";
    return out << s.hz << " Hz x " << s.ticks;
}

int InputIndex(const std::vector<nlohmann::json>& trace, const std::string& line, int n) {
    for (std::size_t i = 0; i < trace.size(); ++i) {
        // The key is tested first because reading a missing key of a const json object is
        // undefined; n counts down only on matches.
        if (trace[i].contains("input") && trace[i]["input"] == line && n-- == 0) return static_cast<int>(i);
    }
    return -1;
}

std::vector<Sound> SoundsFrom(const std::vector<nlohmann::json>& trace, int from) {
    std::vector<Sound> sounds;
    for (std::size_t i = from + 1; i < trace.size() && !trace[i].contains("input"); ++i) {
        if (trace[i].contains("beep"))
            sounds.push_back({0, 0});
        else
            sounds.push_back({trace[i]["tone"].get<int>(), trace[i]["ticks"].get<double>()});
    }
    return sounds;
}

std::vector<Sound> SoundsAfter(const GameRun& run, const std::string& line) {
    int at = -1, n = 0;
    for (int i = InputIndex(run.trace, line); i >= 0; i = InputIndex(run.trace, line, ++n)) at = i;
    // A missing input yields an entry GameSounds never produces, so it can't pass for silence.
    if (at < 0) return {{-1, -1}};
    return SoundsFrom(run.trace, at);
}

std::string CheckToneChain(const std::vector<nlohmann::json>& trace, int from) {
    int64_t end = trace[from]["t_us"].get<int64_t>();
    for (std::size_t i = from + 1; i < trace.size(); ++i) {
        const int64_t start = trace[i]["t_us"].get<int64_t>();
        if (start != end)
            return "entry " + std::to_string(i) + " " + trace[i].dump() + " starts at " + std::to_string(start) +
                   ", not at " + std::to_string(end);
        // An input's own start is checked before stopping, so one delivered early or late is
        // reported too.
        if (trace[i].contains("input")) break;
        end = start + (trace[i].contains("beep") ? kAlertMicros
                                                 : ToneMicros(trace[i]["ticks"].get<double>()));
    }
    return "";
}

std::vector<Sound> CountUpSounds(int speed, bool sound_off, int64_t win) {
    // Wins of 100 or more go fast: half the tone, and no pause at all with the sound off.
    std::vector<Sound> step;
    if (win >= 100 && !sound_off) step = {{850, speed / 2.0}, {30000, 0.2}};
    if (win < 100 && !sound_off) step = {{850, double(speed)}, {30000, 0.2}};
    if (win < 100 && sound_off) step = {{30000, double(speed)}};
    std::vector<Sound> sounds;
    // With the sound off and a win of 100 or more, step is empty and so is the result.
    for (int64_t i = 0; i < win; ++i) sounds.insert(sounds.end(), step.begin(), step.end());
    return sounds;
}

std::vector<Sound> GameSounds(int bet, int speed, bool sound_off, const std::vector<int>& draws,
                              const std::vector<int>& picks, int64_t win) {
    const double half = speed / 2.0;
    std::vector<Sound> sounds;
    for (int i = 0; i < bet; ++i) {
        sounds.push_back({sound_off ? 30000 : 450, double(speed)});
        sounds.push_back({30000, half});
    }
    // At bet 0 this is the first entry. Bet 1 with 20 draws and no win makes 2 + 1 + 40 = 43
    // entries.
    sounds.push_back({30000, half});
    for (int n : draws) {
        const bool hit = std::find(picks.begin(), picks.end(), n) != picks.end();
        sounds.push_back({30000, half});
        if (sound_off)
            sounds.push_back({30000, double(speed)});
        else
            sounds.push_back({hit ? 900 : 550, half});
    }
    const std::vector<Sound> count_up = CountUpSounds(speed, sound_off, win);
    sounds.insert(sounds.end(), count_up.begin(), count_up.end());
    return sounds;
}

std::string PicksFileBytes(const std::vector<int>& picks) {
    std::string bytes;
    for (int p : picks) bytes += std::to_string(p) + "\r\n";
    // Ten picks get no closing 0, while an empty list becomes a file holding just 0.
    if (picks.size() < 10) bytes += "0\r\n";
    return bytes;
}

std::vector<int> PicksOf(const GameRun& run) {
    std::vector<int> picks;
    for (const auto& p : run.state["picks"]) {
        if (p.get<int>() == 0) break;
        picks.push_back(p.get<int>());
    }
    return picks;
}

RunSetup SetupWith(const std::vector<int>& picks, int64_t clock_hundredths) {
    RunSetup setup;
    setup.write_picks = true;
    setup.picks_file = PicksFileBytes(picks);
    setup.clock_hundredths = clock_hundredths;
    return setup;
}

int CellColor(const GameRun& run, int n) {
    // One pixel stands for the whole cell, and n must be 1 to 80: 11 is read at x 80, y 147.
    const Pixel p = CellPoint(n);
    return run.Pixel(p.x, p.y);
}

int SlotColor(const GameRun& run, int k) {
    const Pixel p = SlotPoint(k);
    return run.Pixel(p.x, p.y);
}

int MenuColor(const GameRun& run, int box) {
    const Pixel p = MenuPoint(box);
    return run.Pixel(p.x, p.y);
}

}  // namespace keno::test
