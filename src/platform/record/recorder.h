#pragma once
// The recording backend: it stands between the core and the backend that really runs the
// session (the window, the terminal, a script), forwards every call and every input unchanged,
// and writes what the game observes from outside into a recording as it goes: each key and
// pointer event with the number of the core's backend call it was delivered in, and each clock
// read that returned a new value, and a checkpoint of the state at the end of every game. The
// game's sequence of backend calls depends only on its input and its clock reads, so a replay
// that delivers each event in the same call plays the same game. Nothing is written for tones
// or idle time.
#include <cstdint>
#include <optional>

#include "platform/record/digest.h"
#include "platform/record/recording_writer.h"
#include "platform/record/wrapping_backend.h"

namespace keno {

class Recorder final : public WrappingBackend, public FileOutcomes {
public:
    // Writes the header at once; its start time is the wrapped backend's. The checkpoints
    // hold the page and `game_fields`.
    Recorder(Backend& inner, RecordingSink& sink, RecordingSetup setup, GameFieldsWriter game_fields);

    int64_t StartHundredths() override;
    int64_t ClockHundredths() override;
    void WaitUntil(int64_t t_us) override;
    void WaitForInput() override;
    // The checkpoint of the game, then the wrapped backend's RoundEnded.
    void RoundEnded() override;

    // The run ended by a Quit (the player's, the window closed, a signal): its checkpoint,
    // unless the last one was a game's and no key or button was pressed since but the one
    // that quit.
    void Quit();
    // At the end of the run: the digest of its final page and state (digest.h).
    void Finish(const nlohmann::ordered_json& digest);

    // The recorded run runs every file operation itself; a failure with an error a recording
    // names is written, with where it happened.
    std::optional<PlatformError> RecordedFailure(FileOperation) override { return std::nullopt; }
    void Failed(FileOperation operation, const PlatformError& error) override;

private:
    void PushKey(const std::string& key) override;
    void MovePointer(int x, int y) override;
    void PressButtons(int buttons) override;
    void ReleaseButtons(int buttons) override;

    // A pointer move held back from the call before is written.
    void CallStarted() override { WriteHeldMove(); }
    void Write(RecordedEvent event);
    void WriteHeldMove();
    // Runs `call` on the wrapped backend; an end of the run it throws is recorded, then
    // thrown on.
    template <typename Call>
    auto Forward(Call call) -> decltype(call());

    void WriteCheckpoint();

    RecordingWriter writer_;
    GameFieldsWriter game_fields_;
    int64_t clock_;  // the last clock value written (at first, the start)
    int64_t games_ = 0;
    bool after_game_ = false;  // the last checkpoint is a game's
    int presses_ = 0;          // keys and button presses written since the last checkpoint
    // Moves within one call reach the core as one: only the last is written, once the call
    // has another event or is over.
    std::optional<RecordedEvent> held_move_;
};

}  // namespace keno
