#pragma once
// Runs the game headless in process with the session around it (core, session, device), each
// run on a fresh GameState and platform in its own folder, and keeps the session's facts, its
// narration and the game generator's calls; the facts in a line of text each, for goldens.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "session/facts.h"
#include "session/session_backend.h"

namespace keno::test {

// The headless backend as the player's device: it logs the game's generator at every read of
// the clock and every end of a game, and may act in the game's waits as a window's player
// can, between the script's lines (`during_waits` runs at every WaitUntil).
class TestDevice : public HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;

    std::function<void(TestDevice&)> during_waits;
    // The session around the device, for `during_waits` to ask it things as a front end would.
    SessionBackend* session = nullptr;
    // "clock H calls C" at each clock read, "end calls C state S" at each end of a game.
    std::vector<std::string> generator_log;

    void PressKey(const std::string& key) { Input().PushKey(key); }
    void Click(int x, int y) {
        Input().MovePointer(x, y);
        Input().PressButtons(1);
        Input().ReleaseButtons(1);
    }

    void WaitUntil(int64_t t_us) override;
    int64_t ClockHundredths() override;
    void RoundEnded() override;
};

struct SessionSetup {
    RunSetup run{};
    // The numbers of each quick pick in turn; none: the system's.
    std::vector<std::vector<int>> quick_picks{};
    std::function<void(TestDevice&)> during_waits{};
};

// A session that starts from the picks file `picks_file`, its quick picks `quick_picks`.
SessionSetup StartingFrom(const std::string& picks_file, std::vector<std::vector<int>> quick_picks = {});

struct SessionRun {
    GameRun game;  // the state, trace and page at the end
    std::vector<TimedFact> facts;
    std::vector<std::string> narration;
    std::vector<std::string> generator_log;
    uint64_t generator_calls = 0;
    uint32_t generator_state = 0;
};

SessionRun PlaySession(const std::string& script, const SessionSetup& setup, const TempDir& dir);
SessionRun PlaySession(const std::string& script, const SessionSetup& setup = {});

// "t_us what": "1200 wait main-menu", "1500 pick 17 3", "2000 drawn 1 45 hit", ...
std::string FactLine(const TimedFact& fact);
std::vector<std::string> FactLines(const std::vector<TimedFact>& facts);

// The facts of one kind.
template <typename T>
std::vector<T> FactsOf(const std::vector<TimedFact>& facts) {
    std::vector<T> found;
    for (const TimedFact& f : facts)
        if (const T* fact = std::get_if<T>(&f.fact)) found.push_back(*fact);
    return found;
}

// `lines` against the golden file `name` in golden/session/ (KENO_UPDATE_GOLDEN=1 writes it).
void ExpectGoldenLines(const std::vector<std::string>& lines, const std::string& name);

}  // namespace keno::test
