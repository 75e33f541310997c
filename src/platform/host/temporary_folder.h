#pragma once
// A folder of the run's own under the system's temporary folder ($TMPDIR, else /tmp), made
// empty and removed with all it holds when it goes: a replay saves its picks there instead of
// into a folder of the player's.
#include <filesystem>
#include <string>
#include <string_view>

namespace keno {

// Its failures are the machine's, not the run's input: each throws ResourceError naming the
// system's temporary folder and the cause ("No space left on device").
class TemporaryFolder {
public:
    TemporaryFolder();
    // The same in `base`.
    explicit TemporaryFolder(const std::filesystem::path& base);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Where it was made: $TMPDIR, /tmp or `base`.
    const std::filesystem::path& Base() const { return base_; }

    // Writes `bytes` into the file `name` in the folder.
    void Write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path base_;
    std::filesystem::path path_;
};

}  // namespace keno
