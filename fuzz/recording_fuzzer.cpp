// The recording reader on any bytes: it refuses a recording with a message saying what is
// wrong, or returns one that the writer writes back to the same recording; and a short one
// replays through the whole game, which ends as any headless run does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_platform.h"
#include "game/run.h"
#include "platform/headless/headless_backend.h"
#include "platform/record/recording.h"
#include "platform/record/replayer.h"
#include "state/picks_file.h"
#include "state/state_dump.h"

namespace {

// Enough events for a welcome, a bet, some picks and a game; each game is a few milliseconds
// of fills under the sanitizers.
constexpr std::size_t kMaxReplayedEvents = 64;

std::string Written(const keno::Recording& recording) {
    keno::MemorySink sink;
    keno::RecordingWriter writer(sink, recording.setup);
    for (const keno::RecordedEvent& e : recording.events) writer.Event(e);
    if (recording.end) writer.End(*recording.end);
    return sink.Bytes();
}

void Replay(const keno::Recording& recording) {
    const keno::fuzz::FreshGame fresh;
    keno::HeadlessBackend headless({}, recording.setup.start_hundredths, std::nullopt, keno::AddGameFields);
    keno::Replayer replayer(headless, recording, {});
    keno::PlatformSetup setup{recording.setup.vga, recording.setup.mouse, keno::fuzz::WorkDirectory()};
    keno::Session<keno::Backend&> session(setup, replayer);
    session.platform.files.PresetInput(keno::kPicksFile, recording.setup.picks);
    const keno::RunOutcome outcome = keno::PlayGame();
    if (outcome.exit_code != 0 && outcome.exit_code != 255) keno::fuzz::Broken("an exit status of no run");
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
    const std::string written = Written(recording);
    keno::Recording again;
    try {
        again = keno::ParseRecording(written);
    } catch (const keno::RecordingError& e) {
        keno::fuzz::Broken(std::string("the writer wrote what the reader refuses: ") + e.what());
    }
    if (again.setup != recording.setup || again.events != recording.events || again.end != recording.end)
        keno::fuzz::Broken("the recording written back reads otherwise");
    for (std::size_t i = 1; i < recording.events.size(); ++i)
        if (recording.events[i].call < recording.events[i - 1].call ||
            recording.events[i].t_us < recording.events[i - 1].t_us)
            keno::fuzz::Broken("events out of order");
    if (recording.events.size() <= kMaxReplayedEvents) Replay(recording);
    return 0;
}
