#pragma once
// A recording of a session: the setup the run started from, then one line per input event and
// per changed clock read, each placed at the backend call of the core it was delivered in, a
// checkpoint of the state at the end of every game, and at the end the digest of the final page
// and state. The format is docs/recording.md; this is what a recording holds, which its writer
// (recording_writer.h) writes and its reader (recording_reader.h) reads.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/mouse_driver.h"
#include "platform/text_files.h"

namespace keno {

// The format written; the reader also reads format 1, the same without checkpoints, and
// format 2, whose runs carried a click given while the game was busy out later.
inline constexpr int kRecordingVersion = 3;
inline constexpr std::string_view kRecordingMagic = "keno recording";

// Everything outside the game that shapes the run before its first input.
struct RecordingSetup {
    MouseSetup mouse{};
    bool vga = true;
    FileStart picks{};               // the picks file as the run found it
    int64_t start_hundredths = 0;    // the time of day at the start
    bool operator==(const RecordingSetup&) const = default;
};

struct RecordedEvent {
    enum class Kind {
        Key,        // text: what ReadKey returns
        Move,       // x, y: the pointer in page pixels
        Press,      // buttons
        Release,    // buttons
        Clock,      // hundredths: what the clock read returned, where it changed
        Ended,      // the backend ended the run (the window closed, a signal)
        Exhausted,  // the backend's input ran out (a script at its end)
        FileFailed, // operation, error, text: a file operation failed (a save)
    };
    // Ordered so that the small members share words: a recording of a million events takes
    // about 80 bytes an event.
    Kind kind{};
    ErrorCode error{};   // FileFailed: the error the game saw
    int64_t call = 0;  // the core's backend call it came in, counted from 1
    int64_t t_us = 0;  // the backend's clock then
    std::string text{};  // Key: what ReadKey returns; FileFailed: where the error report says it happened
    int x = 0, y = 0, buttons = 0;
    FileOperation operation{};  // FileFailed: which
    int64_t hundredths = 0;
    bool operator==(const RecordedEvent&) const = default;
};

// The state at the end of a game, or at a Quit: the values of CheckpointValues as its line
// writes them, a run "=N" standing for the next N values of the checkpoint before. The runs are
// expanded only as the checkpoints are used, one after the other (ExpandCheckpoint), so that
// a recording's memory stays a small multiple of its size whatever its runs say.
struct Checkpoint {
    int64_t games = 0;              // the games played so far
    std::string values{};           // the line's words after its games
    std::size_t events_before = 0;  // the events of the recording that come before it
    bool operator==(const Checkpoint&) const = default;
};

struct Recording {
    int version = kRecordingVersion;
    RecordingSetup setup{};
    std::vector<RecordedEvent> events{};
    std::vector<Checkpoint> checkpoints{};
    // The final digest; none when the recorded run did not end (a crash, a kill).
    std::optional<nlohmann::ordered_json> end{};
};

// A recording that cannot be replayed; the message says what is wrong and where.
class RecordingError : public RefusedInput {
public:
    using RefusedInput::RefusedInput;
};

}  // namespace keno
