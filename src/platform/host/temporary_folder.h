#pragma once
// A folder of the run's own under the system's temporary folder ($TMPDIR, else /tmp), made
// empty and removed with all it holds when it goes: a replay saves its picks there instead of
// into a folder of the player's.
#include <filesystem>

namespace keno {

class TemporaryFolder {
public:
    // Throws OutputError saying why when no folder can be made.
    TemporaryFolder();
    // The same in `base`.
    explicit TemporaryFolder(const std::filesystem::path& base);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace keno
