#pragma once
// The reader of a recording (recording.h): strict but for a recording cut short, which reads to
// its last whole line.
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "platform/record/recording.h"

namespace keno {

// Departure: a recording is at most this long, so that a file without end is refused instead of
// filling the memory; an hour of steady play records well under a megabyte.
inline constexpr std::size_t kMaxRecordingBytes = 64 << 20;
// Departure: the end line's digest is refused when it is longer or nested deeper than this: a
// digest is a few hundred bytes, an object of numbers, strings and lists.
inline constexpr std::size_t kMaxDigestBytes = 64 << 10;
inline constexpr int kMaxDigestDepth = 2;

// Reads a whole recording; throws RecordingError naming the line and what is wrong with it. A
// recording cut short (in the middle of its last line, or with a last line that does not read)
// reads to its last whole line; only its header must be whole.
Recording ParseRecording(std::string_view text);
// Throws RecordingError when `file` cannot be read or is longer than kMaxRecordingBytes.
Recording LoadRecording(const std::filesystem::path& file);

}  // namespace keno
