/*
 * Stands between the platform and another backend, passing calls and input through while writing
 * the input, clock changes and endings as events. Each event carries the count of backend calls
 * and the time at which it came. Pointer moves are held back until another event or the end of the
 * recording, so a row of moves leaves only its last. Checkpoints of the state are written between
 * the events.
 */
#include "platform/record/recorder.h"

#include "platform/error.h"
#include <algorithm>

#include "platform/record/checkpoint_values.h"
#include "platform/record/recording_words.h"

namespace keno {
namespace {

RecordingSetup WithStart(RecordingSetup setup, Backend& inner) {
    setup.start_hundredths = inner.StartHundredths();
    return setup;
}

}  // namespace

// `clock_` starts at the value the header gets, so a first reading equal to it writes no event.
Recorder::Recorder(Backend& inner, RecordingSink& sink, RecordingSetup setup, GameFieldsWriter game_fields)
    : WrappingBackend(inner),
      writer_(sink, WithStart(std::move(setup), inner)),
      game_fields_(std::move(game_fields)),
      clock_(inner.StartHundredths()) {}

// A run can end by an exception from inside the wrapped call; the ending is written first, then
// thrown on so that the caller still unwinds.
template <typename Call>
auto Recorder::Forward(Call call) -> decltype(call()) {
    try {
        return call();
    } catch (const ProgramEnd&) {
        Write({RecordedEvent::Kind::Ended});
        throw;
    } catch (const InputExhausted&) {
        Write({RecordedEvent::Kind::Exhausted});
        throw;
    }
}

int64_t Recorder::StartHundredths() {
    StartCall();
    return inner_.StartHundredths();
}

int64_t Recorder::ClockHundredths() {
    StartCall();
    const int64_t hundredths = inner_.ClockHundredths();
    // Only a change is written: from a start of 100, the readings 100, 105, 105 leave one event,
    // 105.
    if (hundredths != clock_) {
        RecordedEvent event{RecordedEvent::Kind::Clock};
        event.hundredths = hundredths;
        Write(event);
        clock_ = hundredths;
    }
    return hundredths;
}

void Recorder::WaitUntil(int64_t t_us) {
    StartCall();
    Forward([&] { inner_.WaitUntil(t_us); });
}

void Recorder::WaitForInput() {
    StartCall();
    Forward([&] { inner_.WaitForInput(); });
}

void Recorder::PushKey(const std::string& key) {
    ++presses_;
    RecordedEvent event{RecordedEvent::Kind::Key};
    event.text = key;
    // Written before it is passed on, so that anything the receiver sets off is recorded after it.
    Write(event);
    Input().PushKey(key);
}

void Recorder::MovePointer(int x, int y) {
    RecordedEvent event{RecordedEvent::Kind::Move};
    event.x = x;
    event.y = y;
    // Stamped here and not in Write, since the move may be written much later and must keep the
    // moment it arrived.
    event.call = Calls();
    event.t_us = inner_.NowMicros();
    held_move_ = event;
    Input().MovePointer(x, y);
}

void Recorder::PressButtons(int buttons) {
    ++presses_;
    RecordedEvent event{RecordedEvent::Kind::Press};
    event.buttons = buttons;
    Write(event);
    Input().PressButtons(buttons);
}

void Recorder::ReleaseButtons(int buttons) {
    RecordedEvent event{RecordedEvent::Kind::Release};
    event.buttons = buttons;
    Write(event);
    Input().ReleaseButtons(buttons);
}

void Recorder::Write(RecordedEvent event) {
    // The held move came before this event, so it must go out first to keep the events in order.
    WriteHeldMove();
    event.call = Calls();
    event.t_us = inner_.NowMicros();
    writer_.Event(event);
}

void Recorder::WriteHeldMove() {
    if (!held_move_) return;
    writer_.Event(*held_move_);
    held_move_.reset();
}

// The wrapped backend hears of the game's end once its checkpoint is written.
void Recorder::RoundEnded() {
    // Counted first, so that the checkpoint bears the number of the game just ended.
    ++games_;
    WriteCheckpoint();
    after_game_ = true;
    Forward([&] { WrappingBackend::RoundEnded(); });
}

void Recorder::Quit() {
    // `presses_` counts keys and button presses since the last checkpoint. After a game, none or
    // one adds no checkpoint; a second press does.
    if (after_game_ && presses_ <= 1) return;
    WriteCheckpoint();
    after_game_ = false;
}

// A move held back stays so: the game has not read it yet, and the events stay as they would
// be without checkpoints.
void Recorder::WriteCheckpoint() {
    writer_.Check(games_, CheckpointValues(CheckpointState(Core().CurrentPage(), game_fields_, kCheckpointHashDigits)));
    presses_ = 0;
}

void Recorder::Failed(FileOperation operation, const PlatformError& error) {
    // An error whose code is not among the refusals leaves no event.
    if (std::none_of(kRefusals.begin(), kRefusals.end(), [&](const RefusalName& r) { return r.code == error.code(); }))
        return;
    RecordedEvent event{RecordedEvent::Kind::FileFailed};
    event.operation = operation;
    event.error = error.code();
    event.text = error.where();
    Write(event);
}

void Recorder::Finish(const nlohmann::ordered_json& digest) {
    // No later event will bring out a held move, so it is written before the digest closes the
    // recording.
    WriteHeldMove();
    writer_.End(digest);
}

}  // namespace keno
