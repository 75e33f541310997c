#pragma once
// A recording of a session: the setup the run started from, then one line per input event and
// per changed clock read, each placed at the backend call of the core it was delivered in, a
// checkpoint of the state at the end of every game, and at the end the digest of the final page
// and state. The format is docs/recording.md; this is its writer and its reader, strict but for
// a recording cut short, which reads to its last whole line.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/mouse_driver.h"
#include "platform/text_files.h"

namespace keno {

// The format written; the reader also reads format 1, the same without checkpoints.
inline constexpr int kRecordingVersion = 2;
inline constexpr std::string_view kRecordingMagic = "keno recording";
// Departure: a recording is at most this long, so that a file without end is refused instead of
// filling the memory; an hour of steady play records well under a megabyte.
inline constexpr std::size_t kMaxRecordingBytes = 64 << 20;
// Departure: the end line's digest is refused before it is read when it is longer or nested
// deeper than this: a digest is a few hundred bytes, an object of numbers, strings and lists.
inline constexpr std::size_t kMaxDigestBytes = 64 << 10;
inline constexpr int kMaxDigestDepth = 2;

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
        Key,        // key: what ReadKey returns
        Move,       // x, y: the pointer in page pixels
        Press,      // buttons
        Release,    // buttons
        Clock,      // hundredths: what the clock read returned, where it changed
        Ended,      // the backend ended the run (the window closed, a signal)
        Exhausted,  // the backend's input ran out (a script at its end)
    };
    Kind kind{};
    int64_t call = 0;  // the core's backend call it came in, counted from 1
    int64_t t_us = 0;  // the backend's clock then
    std::string key{};
    int x = 0, y = 0, buttons = 0;
    int64_t hundredths = 0;
    bool operator==(const RecordedEvent&) const = default;
};

// The state at the end of a game, or at a Quit: the values of CheckpointValues.
struct Checkpoint {
    int64_t games = 0;                // the games played so far
    std::vector<std::string> values{};
    std::size_t events_before = 0;    // the events of the recording that come before it
    bool operator==(const Checkpoint&) const = default;
};

struct Recording {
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

// Where a recording's bytes go as they are made.
class RecordingSink {
public:
    virtual ~RecordingSink() = default;
    // Takes all of `bytes` at once, so that a run killed after it leaves them whole.
    virtual void Write(std::string_view bytes) = 0;
};

// The bytes kept in memory (the browser offers them as a download).
class MemorySink : public RecordingSink {
public:
    void Write(std::string_view bytes) override { bytes_ += bytes; }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A new file, never one that exists: `file` itself, or else the first free numbered name
// beside it ("run.krec", "run-2.krec", ...). A device, a FIFO or a pipe (`/dev/fd/N`) is
// written as it is, and a link to a missing file is written through, as every output is.
// Every line goes to the system at once, with no buffer of its own, so a killed run's
// recording keeps every line written. A file made here that not even the header could be
// written into is removed. Throws OutputError saying why.
class FileSink : public RecordingSink {
public:
    explicit FileSink(const std::filesystem::path& file);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    void Write(std::string_view bytes) override;
    // The name the recording got.
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::filesystem::path made_;  // the file made here, if one was
    bool wrote_ = false;  // a write went through whole
};

// Writes a recording line by line into a sink: the setup at once, then each event and
// checkpoint.
class RecordingWriter {
public:
    RecordingWriter(RecordingSink& sink, const RecordingSetup& setup);
    void Event(const RecordedEvent& event);
    // The values that are those of the checkpoint before are written as runs ("=5").
    void Check(int64_t games, const std::vector<std::string>& values);
    void End(const nlohmann::ordered_json& digest);

private:
    RecordingSink& sink_;
    int64_t last_call_ = 0;
    int64_t last_us_ = 0;
    std::vector<std::string> last_values_;
};

// The text the writer writes for `recording`, each checkpoint after the events before it.
std::string RecordingText(const Recording& recording);

// Reads a whole recording; throws RecordingError naming the line and what is wrong with it. A
// recording cut short (in the middle of its last line, or with a last line that does not read)
// reads to its last whole line; only its header must be whole.
Recording ParseRecording(std::string_view text);
// Throws RecordingError when `file` cannot be read or is longer than kMaxRecordingBytes.
Recording LoadRecording(const std::filesystem::path& file);

// A checkpoint's values: those of `state` (digest.h's CheckpointState) in its order, each as
// one word: a number in decimal, a list of numbers from 0 to 255 as two hex digits an item, a
// string with each byte outside '!' to '~' and each '%' and '=' as '%' and two hex digits ("%"
// alone for none), anything else as its JSON text written so.
std::vector<std::string> CheckpointValues(const nlohmann::ordered_json& state);

// The first field where the replay's state at a checkpoint differs from the recorded one
// ("credits was 120, the replay has 118"), or nothing when they agree.
std::optional<std::string> CheckpointDifference(const Checkpoint& recorded, const nlohmann::ordered_json& replayed);

// The first field where `replayed` differs from the `recorded` digest, with both values
// ("credits was 120, the replay has 118"), or nothing when they agree.
std::optional<std::string> FirstDifference(const nlohmann::ordered_json& recorded,
                                           const nlohmann::ordered_json& replayed);

}  // namespace keno
