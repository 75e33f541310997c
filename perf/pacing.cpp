// A whole game's pacing in the real window: the game plays on the desktop backend with its
// input typed at its waits (a key past the welcome, bet 1, then S for each game, Q at the end)
// and every tone noted. Per game it prints the time from S (or from the end of the tone still
// sounding then) to the end of the game's last tone on the steady clock, the sum of the lengths of its tones as the game asked for them, and
// the difference between the two. Given a file, it records the session into it on the way.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/run.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/record/recorder.h"
#include "platform/record/recording_sink.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/platform_run.h"
#include "state/state_dump.h"

namespace keno {
namespace {

class PacingBackend : public Backend {
public:
    PacingBackend(const WindowOptions& options, std::string keys) : window_(options), keys_(std::move(keys)) {}

    void Attach(InputSink& input, const CoreView& core) override {
        Backend::Attach(input, core);
        window_.Attach(input, core);
    }

    int64_t NowMicros() override { return window_.NowMicros(); }
    int64_t StartHundredths() override { return window_.StartHundredths(); }
    void WaitUntil(int64_t t_us) override { window_.WaitUntil(t_us); }
    int64_t AlertMicros() const override { return window_.AlertMicros(); }

    void StartTone(int hz, double ticks, int64_t start_us, int64_t end_us) override {
        asked_us_ += ticks * 1e6 / kTicksPerSecond;
        ++tones_;
        window_.StartTone(hz, ticks, start_us, end_us);
    }
    void StartAlert(int64_t start_us) override {
        asked_us_ += static_cast<double>(window_.AlertMicros());
        ++tones_;
        window_.StartAlert(start_us);
    }

    // The game waits for the player: the game before, if any, is over; the next key is typed.
    void WaitForInput() override {
        if (game_start_us_ >= 0) Report();
        window_.WaitUntil(window_.NowMicros());
        if (next_ == keys_.size()) throw InputExhausted{};
        const char key = keys_[next_++];
        Input().PushKey(CharacterKey(key));
        if (key == 's') {
            // The game starts now, or when the last tone of the one before has sounded.
            game_start_us_ = std::max(window_.NowMicros(), Core().ToneEndMicros());
            asked_us_ = 0;
            tones_ = 0;
        }
    }

private:
    void Report() {
        const double took = static_cast<double>(Core().ToneEndMicros() - game_start_us_);
        std::printf("game %d: %d tones, asked %.6f s, took %.6f s, error %+.4f %%\n", ++games_, tones_,
                    asked_us_ / 1e6, took / 1e6, 100 * (took - asked_us_) / asked_us_);
        std::fflush(stdout);
        game_start_us_ = -1;
    }

    SdlBackend window_;
    std::string keys_;
    std::size_t next_ = 0;
    int64_t game_start_us_ = -1;
    double asked_us_ = 0;
    int tones_ = 0;
    int games_ = 0;
};

}  // namespace
}  // namespace keno

// keno_pacing [GAMES] [RECORDING]: with a file name, the games are recorded into it as
// `keno --record` does, to show that recording leaves the pacing as it is.
int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 3;
    try {
        keno::PacingBackend pacing(keno::WindowOptions{}, "x1" + std::string(static_cast<std::size_t>(games), 's') + "q");
        if (argc <= 2) {
            keno::PlatformRun<keno::Backend&> session(keno::PlatformSetup{}, pacing);
            return keno::RunGameToEnd().exit_code;
        }
        keno::FileSink sink(argv[2]);
        const keno::PlatformSetup setup;
        keno::Recorder recorder(pacing, sink, {setup.mouse, setup.vga, keno::TextFiles(".").ReadStart("DUDE10.DAT"), 0},
                                keno::AddGameFields);
        keno::PlatformRun<keno::Backend&> session(setup, recorder);
        const keno::RunOutcome outcome = keno::RunGameToEnd();
        std::printf("recorded %s\n", sink.Path().c_str());
        return outcome.exit_code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "keno_pacing: %s\n", e.what());
        return 1;
    }
}
