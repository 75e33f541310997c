// The recording reader on any bytes: it refuses a recording with a message saying what is
// wrong, or returns one that the writer writes back to the same recording; the same bytes cut
// short read to their last whole line, as a prefix of the whole; and a short one replays
// through the whole game, its checkpoints checked, which ends as any headless run does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "facts/game_facts.h"
#include "fuzz_platform.h"
#include "game/run.h"
#include "platform/headless/headless_backend.h"
#include "platform/record/digest.h"
#include "platform/record/recording_reader.h"
#include "platform/record/recording_writer.h"
#include "platform/record/replayer.h"
#include "state/state_dump.h"

namespace {

// Enough events for a welcome, a bet, some picks and a game; each game is a few milliseconds
// of fills under the sanitizers.
constexpr std::size_t kMaxReplayedEvents = 64;
constexpr std::size_t kHeaderLines = 5;

template <typename T>
bool IsPrefix(const std::vector<T>& part, const std::vector<T>& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// The recording cut at `cut` bytes, as a run killed there leaves it: refused only when the cut
// falls in the header; else its events and checkpoints are the whole one's first ones, and it
// ends only where the whole one does.
void CheckCut(const std::string& text, const keno::Recording& whole, std::size_t cut) {
    const std::string part = text.substr(0, cut);
    keno::Recording read;
    try {
        read = keno::ParseRecording(part);
    } catch (const keno::RecordingError&) {
        if (static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n')) >= kHeaderLines)
            keno::fuzz::Broken("a cut after the header is refused");
        return;
    }
    if (read.setup != whole.setup || !IsPrefix(read.events, whole.events) ||
        !IsPrefix(read.checkpoints, whole.checkpoints) || (read.end && read.end != whole.end))
        keno::fuzz::Broken("a cut recording reads as other than the start of the whole one");
}

void Replay(const keno::Recording& recording) {
    const keno::fuzz::FreshGame fresh;
    keno::HeadlessBackend headless({}, recording.setup.start_hundredths, std::nullopt, keno::AddGameFields);
    keno::Replayer replayer(headless, recording, {false, {}, keno::AddGameFields});
    keno::PlatformSetup setup{recording.setup.vga, recording.setup.mouse, keno::fuzz::WorkDirectory()};
    keno::PlatformRun<keno::Backend&> session(setup, replayer);
    session.platform.files.PresetInput(keno::kPicksFile, recording.setup.picks);
    session.platform.file_outcomes = &replayer;
    const keno::RunOutcome outcome = keno::RunGameToEnd();
    if (outcome.exit_code != 0 && outcome.exit_code != 255) keno::fuzz::Broken("an exit status of no run");
    if (outcome.ended == keno::RunEnd::Quit) replayer.Quit();
    const std::optional<std::string> difference = replayer.Difference(keno::FinalDigest(
        session.platform.page, keno::AddGameFields, keno::RunEndName(outcome.ended), outcome.exit_code, outcome.error));
    if (difference && difference->empty()) keno::fuzz::Broken("a difference without a message");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    keno::Recording recording;
    try {
        recording = keno::ParseRecording(text);
    } catch (const keno::RecordingError& e) {
        if (std::string(e.what()).empty()) keno::fuzz::Broken("a refusal without a message");
        return 0;
    }
    const std::string written = keno::RecordingText(recording);
    keno::Recording again;
    try {
        again = keno::ParseRecording(written);
    } catch (const keno::RecordingError& e) {
        keno::fuzz::Broken(std::string("the writer wrote what the reader refuses: ") + e.what());
    }
    if (again.setup != recording.setup || again.events != recording.events ||
        again.checkpoints != recording.checkpoints || again.end != recording.end)
        keno::fuzz::Broken("the recording written back reads otherwise");
    for (std::size_t i = 1; i < recording.events.size(); ++i)
        if (recording.events[i].call < recording.events[i - 1].call ||
            recording.events[i].t_us < recording.events[i - 1].t_us)
            keno::fuzz::Broken("events out of order");
    for (std::size_t i = 1; i < recording.checkpoints.size(); ++i)
        if (recording.checkpoints[i].games < recording.checkpoints[i - 1].games ||
            recording.checkpoints[i].events_before < recording.checkpoints[i - 1].events_before)
            keno::fuzz::Broken("checkpoints out of order");
    // Cut where the input's first byte says, in the recording as read and as written.
    const std::size_t at = size == 0 ? 0 : data[0];
    CheckCut(text, recording, text.size() * at / 256);
    CheckCut(written, recording, written.size() * at / 256);
    if (recording.events.size() <= kMaxReplayedEvents) Replay(recording);
    return 0;
}
