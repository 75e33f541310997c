#pragma once
// Reading a whole file the run was given (a script, a recording) with a bound on its size.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace keno {

// Reads `file` whole into `text` with plain reads, so that a failing one (a directory reads as
// EISDIR) is an error and not an empty file. A pipe is fine: it is read to its end. Returns ""
// when the file was read, else why not for a message, the file named as a `kind` ("script"):
// it cannot be read, or it has more than `max_bytes`.
std::string ReadWholeFile(const std::filesystem::path& file, std::size_t max_bytes, std::string_view kind,
                          std::string& text);

}  // namespace keno
