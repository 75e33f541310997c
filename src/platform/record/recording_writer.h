#pragma once
// The writer of a recording (recording.h): its lines as they happen, into a sink.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/record/recording.h"
#include "platform/record/recording_sink.h"

namespace keno {

// Writes a recording line by line into a sink: the setup at once, then each event and
// checkpoint.
class RecordingWriter {
public:
    RecordingWriter(RecordingSink& sink, const RecordingSetup& setup);
    void Event(const RecordedEvent& event);
    // The values that are those of the checkpoint before are written as runs ("=5").
    void Check(int64_t games, const std::vector<std::string>& values);
    // A checkpoint as a recording holds it, its runs as they are.
    void Check(const Checkpoint& checkpoint);
    void End(const nlohmann::ordered_json& digest);

private:
    RecordingSink& sink_;
    int64_t last_call_ = 0;
    int64_t last_us_ = 0;
    std::vector<std::string> last_values_;
};

// The text the writer writes for `recording`, each checkpoint after the events before it.
std::string RecordingText(const Recording& recording);

}  // namespace keno
