#pragma once
// The replaying backend: it plays a recording back through the backend it wraps. The wrapped
// backend keeps the clock, shows the page and sounds the tones (the headless one on its
// virtual clock, the window in real time); the replayer counts the core's backend calls as
// the recorder did and delivers each recorded event in the call it came in, at its recorded
// time, answers each clock read with the recorded value and gives each recorded failure of a
// file operation in its place; at the end of every game, and at a Quit, it checks the state
// against the recording's next checkpoint. Past the last line of a recording without an end
// line it stops where the recorded run's next value would be needed, never making one up.
// Input from the wrapped backend (a key or a click in the window) stops the replay.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/record/digest.h"
#include "platform/record/recording.h"
#include "platform/record/wrapping_backend.h"

namespace keno {

class Replayer final : public WrappingBackend, public FileOutcomes {
public:
    struct Options {
        // Once the events are used up (or the recorded script ran out), wait for a key or the
        // close button instead of ending the run as a script at its end does (the window
        // shows the last frame).
        bool hold_at_end = false;
        // Told of each delivered input, written as a script line ("key Enter", "click 60 440").
        std::function<void(const std::string&)> on_input{};
        // The game's part of the state the checkpoints hold.
        GameFieldsWriter game_fields{};
    };

    Replayer(Backend& inner, const Recording& recording, Options options);

    int64_t StartHundredths() override;
    int64_t ClockHundredths() override;
    void WaitUntil(int64_t t_us) override;
    void WaitForInput() override;
    // Checks the game's checkpoint, then the wrapped backend's RoundEnded.
    void RoundEnded() override;

    // The run ended by a Quit: checks the recording's checkpoint of it, if it has one.
    void Quit();

    // The failure the recorded run's file operation met at this point, when the next event is
    // that.
    std::optional<PlatformError> RecordedFailure(FileOperation operation) override;
    // A failure of the replay's own, which the recorded run did not meet: the machine's (a
    // full disk where the replay saves), not the recording's. The first is kept.
    void Failed(FileOperation, const PlatformError& error) override;
    const std::optional<PlatformError>& UnrecordedFailure() const { return unrecorded_failure_; }
    // The verdict at the end of the replay, given the digest of how it ended: nothing when it
    // matches the recording (every checkpoint reached agreed, every event was delivered, and
    // the end agrees or the recording has none), else what differs first.
    std::optional<std::string> Difference(const nlohmann::ordered_json& digest) const;
    bool RecordedRunEnded() const { return recording_.end.has_value(); }
    // The checkpoints checked, and the games of the last of them.
    std::size_t Checked() const { return next_checkpoint_; }
    int64_t CheckedGames() const {
        return next_checkpoint_ == 0 ? 0 : recording_.checkpoints[next_checkpoint_ - 1].games;
    }
    // The viewer stopped the replay before the recording's end (a key, a click, the close
    // button, a signal).
    bool Stopped() const { return stopped_; }
    // The replay ended where a recording without an end line ends, in the middle of a game:
    // the game, counted from 1, and the recording's inputs delivered since the game before.
    struct GameCut {
        int64_t game = 0;
        int64_t inputs = 0;
    };
    std::optional<GameCut> CutDuringGame() const;

private:
    void PushKey(const std::string&) override { stopped_ = true; }
    void MovePointer(int, int) override {}
    void PressButtons(int) override { stopped_ = true; }
    void ReleaseButtons(int) override {}

    // Delivers the events recorded in the call.
    void CallStarted() override;
    // Hands one event to the core (an end of the run is thrown).
    void Deliver(const RecordedEvent& event);
    // No more input will come: ends the run as a script at its end does, or holds the last
    // frame until the viewer stops the replay.
    [[noreturn]] void RunOut();
    // Runs a call of the wrapped backend (a wait, the end of a game); ends the run when the
    // viewer asked for it.
    void Forward(const std::function<void()>& call);
    // The script line of the events from `first` on in this call; sets `used` to how many
    // it covers (a move, a press and a release of the same buttons are one click).
    std::string Describe(std::size_t first, std::size_t& used) const;

    // Checks the state against the next checkpoint of the recording, if there is one.
    void Check();
    // Every line of a recording without an end line is used up, and this call comes after the
    // last event's: what the recorded run saw from here on is not in the recording.
    bool PastTheCut() const;

    const Recording& recording_;
    Options options_;
    std::size_t next_ = 0;  // the next event to deliver
    std::size_t next_checkpoint_ = 0;
    std::vector<std::string> recorded_values_;  // those of the last checkpoint checked
    int64_t games_ = 0;
    std::optional<std::string> difference_;  // at the first checkpoint that differs
    std::optional<PlatformError> unrecorded_failure_;
    static constexpr int kMaxEmptyWaits = 100'000;
    int empty_waits_ = 0;  // waits for input in a row that found no event
    int64_t clock_;
    bool stopped_ = false;
    // The clock was read since the last game ended: the game only reads it to seed its draw.
    bool in_game_ = false;
    int64_t inputs_in_game_ = 0;  // inputs delivered since the last game ended
};

}  // namespace keno
