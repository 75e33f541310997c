#pragma once
// A file a run writes for its caller: the trace, a state, a screenshot (headless, or F12 in the
// window), a recording, or the recording's picks in a replay's own folder. Any failure to open
// or write it throws OutputError naming the file.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace keno {

class OutputFile {
public:
    // Opens `file` emptied; `what` ("trace", "state", "screenshot") names it in the error.
    // A FIFO nobody reads is refused at once instead of waiting for a reader for ever.
    OutputFile(const std::filesystem::path& file, std::string what);

    // Writes what Append left in the buffer, then all of `bytes` at once, with no buffer.
    void Write(std::string_view bytes);
    // Writes `bytes` to the stream, whose buffer goes to the file when it is full or at Flush;
    // a failure of either is reported at once.
    void Append(std::string_view bytes);
    void Flush();
    // Closes the file; a write that fails only now is still reported.
    void Close();

    // A new file, never one that exists: `file` itself, or else the first free numbered name
    // beside it (STEM-2.EXT, STEM-3.EXT... up to STEM-9999.EXT), taken by the creation itself,
    // so that two games writing into one folder at the same moment never share a file. A
    // numbered name that is one of `taken` (the run's other outputs, which may not exist yet)
    // is skipped. A device, a FIFO or a pipe (`/dev/fd/N`) holds no file to keep and is
    // written as it is; a link to a missing file is written through, making the file it names.
    static OutputFile CreateNumbered(const std::filesystem::path& file, const std::string& what,
                                     const std::vector<std::filesystem::path>& taken = {});
    // The name the file got.
    const std::filesystem::path& Path() const { return path_; }
    // Removes the file if it was made here by CreateNumbered (a device is left as it is):
    // an output that could not be written is not left half made.
    void Discard();

private:
    // Takes the descriptor of `file`, opened for writing; fails if it is negative.
    OutputFile(const std::filesystem::path& file, const std::string& what, int fd);
    [[noreturn]] void Fail() const;

    std::filesystem::path path_;
    std::filesystem::path made_;  // the file CreateNumbered made, if it made one
    std::string message_;
    std::unique_ptr<FILE, int (*)(FILE*)> stream_;
};

// Writes `bytes` into `file` (emptied), as one whole: the state dump, a replay's picks file.
void WriteOutputFile(const std::filesystem::path& file, const std::string& what, std::string_view bytes);

}  // namespace keno
