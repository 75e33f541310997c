#pragma once
// The files of a test or a fuzz target: a folder of its own, and whole files read and written.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/temporary_folder.h"

namespace keno::test {

// A folder of the test's own, removed with all it holds at the end.
class TempDir {
public:
    const std::filesystem::path& path() const { return folder_.Path(); }
    std::filesystem::path operator/(const std::string& name) const { return folder_.Path() / name; }

private:
    TemporaryFolder folder_;
};

std::string ReadFile(const std::filesystem::path& file);
std::vector<std::string> ReadLines(const std::filesystem::path& file);
// Throws std::runtime_error when `file` cannot be written whole.
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace keno::test
