#include "platform/record/replayer.h"

#include "platform/error.h"
#include "platform/host/escaped.h"
#include "platform/host/key_table.h"
#include "platform/record/checkpoint_values.h"

namespace keno {

// The recording is held by reference, so it must outlive the replayer.
Replayer::Replayer(Backend& inner, const Recording& recording, Options options)
    : WrappingBackend(inner),
      recording_(recording),
      options_(std::move(options)),
      clock_(recording.setup.start_hundredths) {}

// The wrapped backend ends the run itself when the window is closed or a signal comes.
void Replayer::Forward(const std::function<void()>& call) {
    try {
        call();
    } catch (const ProgramEnd&) {
        stopped_ = true;
        throw;
    }
    if (stopped_) throw ProgramEnd{};
}

// Events of earlier calls (only a replay gone astray has them) go in the next call. A file
// operation's failure comes after the call it is numbered with, and waits for the operation.
void Replayer::CallStarted() {
    const std::vector<RecordedEvent>& events = recording_.events;
    while (next_ < events.size() && events[next_].call <= Calls()) {
        const RecordedEvent& e = events[next_];
        if (e.kind == RecordedEvent::Kind::FileFailed) {
            if (e.call == Calls()) return;
            ++next_;  // its operation never came
            continue;
        }
        if (e.kind == RecordedEvent::Kind::Clock) {
            clock_ = e.hundredths;
            ++next_;
            continue;
        }
        Forward([&] { inner_.WaitUntil(e.t_us); });
        std::size_t used = 1;
        const std::string line = Describe(next_, used);
        if (options_.on_input && !line.empty()) options_.on_input(line);
        for (const std::size_t end = next_ + used; next_ < end;) Deliver(events[next_++]);
    }
}

void Replayer::Deliver(const RecordedEvent& e) {
    switch (e.kind) {
    case RecordedEvent::Kind::Key: Input().PushKey(e.text); break;
    case RecordedEvent::Kind::Move: Input().MovePointer(e.x, e.y); break;
    case RecordedEvent::Kind::Press: Input().PressButtons(e.buttons); break;
    case RecordedEvent::Kind::Release: Input().ReleaseButtons(e.buttons); break;
    case RecordedEvent::Kind::Ended: throw ProgramEnd{};
    case RecordedEvent::Kind::Exhausted: RunOut();
    case RecordedEvent::Kind::Clock:
    case RecordedEvent::Kind::FileFailed: return;
    }
    ++inputs_in_game_;
}

void Replayer::RunOut() {
    if (!options_.hold_at_end) throw InputExhausted{};
    for (;;) {
        Forward([&] { inner_.WaitForInput(); });
    }
}

std::string Replayer::Describe(std::size_t first, std::size_t& used) const {
    const std::vector<RecordedEvent>& events = recording_.events;
    const RecordedEvent& e = events[first];
    used = 1;
    switch (e.kind) {
    case RecordedEvent::Kind::Key: {
        const std::string name = KeyName(e.text);
        return "key " + (name.empty() ? Escaped(e.text) : name);
    }
    case RecordedEvent::Kind::Move:
        if (first + 2 < events.size() && events[first + 1].kind == RecordedEvent::Kind::Press &&
            events[first + 2].kind == RecordedEvent::Kind::Release && events[first + 1].call == e.call &&
            events[first + 2].call == e.call && events[first + 1].buttons == events[first + 2].buttons) {
            used = 3;
            const int b = events[first + 1].buttons;
            return "click " + std::to_string(e.x) + " " + std::to_string(e.y) + (b == 1 ? "" : " " + std::to_string(b));
        }
        return "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case RecordedEvent::Kind::Press: return "press " + std::to_string(e.buttons);
    case RecordedEvent::Kind::Release: return "release " + std::to_string(e.buttons);
    default: return "";
    }
}

int64_t Replayer::StartHundredths() {
    StartCall();
    return recording_.setup.start_hundredths;
}

bool Replayer::PastTheCut() const {
    const std::vector<RecordedEvent>& events = recording_.events;
    return !recording_.end && next_ == events.size() && next_checkpoint_ == recording_.checkpoints.size() &&
           Calls() > (events.empty() ? 0 : events.back().call);
}

// Past the cut the recorded run may have read another value: the replay stops rather than
// draw numbers of its own.
int64_t Replayer::ClockHundredths() {
    StartCall();
    in_game_ = true;
    if (PastTheCut()) RunOut();
    return clock_;
}

// Within a game past the cut, the replay shows no more of it than the recorded run had shown
// by its last line: a reveal that the recording does not hold is not made up.
void Replayer::WaitUntil(int64_t t_us) {
    StartCall();
    if (in_game_ && PastTheCut() && t_us > (recording_.events.empty() ? 0 : recording_.events.back().t_us)) RunOut();
    Forward([&] { inner_.WaitUntil(t_us); });
}

// The recorded run found input here, or woke for nothing; once the events are used up, no
// input will come. The backends wake the game only with input, so a replay that waits for
// nothing this often has gone astray (a recording whose next event lies ever so many calls
// ahead would otherwise keep it polling without end): it ends there, its events left over.
void Replayer::WaitForInput() {
    const std::size_t before = next_;
    StartCall();
    if (next_ != before) {
        empty_waits_ = 0;
        return;
    }
    if (next_ < recording_.events.size() && ++empty_waits_ <= kMaxEmptyWaits) return;
    RunOut();
}

std::optional<PlatformError> Replayer::RecordedFailure(FileOperation operation) {
    if (next_ == recording_.events.size()) return std::nullopt;
    const RecordedEvent& e = recording_.events[next_];
    if (e.kind != RecordedEvent::Kind::FileFailed || e.call != Calls() || e.operation != operation) return std::nullopt;
    ++next_;
    return PlatformError(e.error, e.text);
}

void Replayer::Failed(FileOperation, const PlatformError& error) {
    if (!unrecorded_failure_) unrecorded_failure_ = error;
}

void Replayer::RoundEnded() {
    ++games_;
    in_game_ = false;
    inputs_in_game_ = 0;
    Check();
    Forward([&] { WrappingBackend::RoundEnded(); });
}

void Replayer::Quit() { Check(); }

void Replayer::Check() {
    if (difference_ || next_checkpoint_ == recording_.checkpoints.size()) return;
    const Checkpoint& recorded = recording_.checkpoints[next_checkpoint_++];
    ExpandCheckpoint(recorded_values_, recorded);
    const std::string game = "game " + std::to_string(games_) + ": ";
    if (recorded.games != games_) {
        difference_ = game + "the recording has the checkpoint of game " + std::to_string(recorded.games) + " here";
    } else if (const auto difference = CheckpointDifference(
                   recorded_values_, CheckpointState(Core().CurrentPage(), options_.game_fields, kCheckpointHashDigits))) {
        difference_ = game + *difference;
    }
}

std::optional<Replayer::GameCut> Replayer::CutDuringGame() const {
    if (recording_.end || !in_game_ || next_ < recording_.events.size()) return std::nullopt;
    return GameCut{games_ + 1, inputs_in_game_};
}

std::optional<std::string> Replayer::Difference(const nlohmann::ordered_json& digest) const {
    // The earliest kind of mismatch wins: a differing checkpoint, then leftover events, then
    // unreached checkpoints, and the final digest last.
    if (difference_) return difference_;
    if (next_ < recording_.events.size())
        return "the replay ended with " + std::to_string(recording_.events.size() - next_) + " event" +
               (recording_.events.size() - next_ == 1 ? "" : "s") + " of the recording left";
    if (next_checkpoint_ < recording_.checkpoints.size())
        return "the replay ended before the checkpoint of game " +
               std::to_string(recording_.checkpoints[next_checkpoint_].games);
    if (!recording_.end) return std::nullopt;
    if (const auto difference = FirstDifference(*recording_.end, digest)) return "at the end: " + *difference;
    return std::nullopt;
}

}  // namespace keno
