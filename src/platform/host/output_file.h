#pragma once
// A file a run writes for its caller: the trace, a state or a screenshot (headless, or F12 in
// the window). Any
// failure to open or write it throws OutputError naming the file.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace keno {

class OutputFile {
public:
    // Opens `file` emptied; `what` ("trace", "state", "screenshot") names it in the error.
    // A FIFO nobody reads is refused at once instead of waiting for a reader for ever.
    OutputFile(const std::filesystem::path& file, std::string what);

    // Writes all of `bytes` and flushes them.
    void Write(std::string_view bytes);
    // Writes `bytes` to the stream, whose buffer goes to the file when it is full or at Flush;
    // a failure of either is reported at once.
    void Append(std::string_view bytes);
    void Flush();
    // Closes the file; a write that fails only now is still reported.
    void Close();

    // Creates a new file in `dir` named STEM.EXT, or else STEM-2.EXT, STEM-3.EXT...: the first
    // name no file has, taken by the creation itself, so that two games writing into one
    // folder at the same moment never share a file. `name` is set to the file's path.
    static OutputFile CreateNumbered(const std::filesystem::path& dir, const std::string& stem,
                                     const std::string& extension, const std::string& what,
                                     std::filesystem::path& name);

private:
    // Takes the descriptor of `file`, opened for writing; fails if it is negative.
    OutputFile(const std::filesystem::path& file, const std::string& what, int fd);
    [[noreturn]] void Fail() const;

    std::string message_;
    std::unique_ptr<FILE, int (*)(FILE*)> stream_;
};

}  // namespace keno
