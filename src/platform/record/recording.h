#pragma once
// A recording of a session: the setup the run started from, then one line per input event and
// per changed clock read, each placed at the backend call of the core it was delivered in, and
// at the end the digest of the final page and state. The format is docs/recording.md; this is
// its writer and its strict reader.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mouse_driver.h"
#include "platform/text_files.h"

namespace keno {

inline constexpr int kRecordingVersion = 1;
inline constexpr std::string_view kRecordingMagic = "keno recording";
// Departure: a recording is at most this long, so that a file without end is refused instead of
// filling the memory; an hour of steady play records well under a megabyte.
inline constexpr std::size_t kMaxRecordingBytes = 64 << 20;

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

struct Recording {
    RecordingSetup setup{};
    std::vector<RecordedEvent> events{};
    // The final digest; none when the recorded run did not end (a crash, a kill).
    std::optional<nlohmann::ordered_json> end{};
};

// A recording that cannot be replayed; the message says what is wrong and where.
class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
// beside it ("run.krec", "run-2.krec", ...). Every line goes to the system at once, with no
// buffer of its own, so a killed run's recording keeps every line written. Throws OutputError.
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
};

// Writes a recording line by line into a sink: the setup at once, then each event.
class RecordingWriter {
public:
    RecordingWriter(RecordingSink& sink, const RecordingSetup& setup);
    void Event(const RecordedEvent& event);
    void End(const nlohmann::ordered_json& digest);

private:
    RecordingSink& sink_;
    int64_t last_call_ = 0;
    int64_t last_us_ = 0;
};

// Reads a whole recording; throws RecordingError naming the line and what is wrong with it.
Recording ParseRecording(std::string_view text);
// Throws RecordingError when `file` cannot be read or is longer than kMaxRecordingBytes.
Recording LoadRecording(const std::filesystem::path& file);

// The name of the first field where `replayed` differs from `recorded`, with both values
// ("credits: recorded 120, replayed 118"), or nothing when they agree.
std::optional<std::string> FirstDifference(const nlohmann::ordered_json& recorded,
                                           const nlohmann::ordered_json& replayed);

}  // namespace keno
