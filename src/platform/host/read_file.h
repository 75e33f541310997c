#pragma once
// Reading a whole file the run was given (a script, a recording) with a bound on its size.
#include <cstddef>
#include <filesystem>
#include <string>

namespace keno {

enum class FileRead { Ok, Unreadable, TooLong };

// Reads `file` whole into `text` with plain reads, so that a failing one (a directory reads as
// EISDIR) is an error and not an empty file. A pipe is fine: it is read to its end. Stops at
// TooLong once the file has more than `max_bytes`.
FileRead ReadWholeFile(const std::filesystem::path& file, std::size_t max_bytes, std::string& text);

}  // namespace keno
