#pragma once
// Where a recording's bytes go as they are made: a file, or memory.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/output_file.h"

namespace keno {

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

// A new file, never one that exists, as OutputFile::CreateNumbered makes it: `file` itself, or
// else the first free numbered name beside it ("run.krec", "run-2.krec", ...); a device, a FIFO
// or a pipe is written as it is. Every line goes to the system at once, with no buffer of its
// own, so a killed run's recording keeps every line written. A file made here that not even the
// header could be written into is removed. Throws OutputError saying why.
class FileSink : public RecordingSink {
public:
    // The numbered name is none of `taken`, the run's other outputs.
    explicit FileSink(const std::filesystem::path& file, const std::vector<std::filesystem::path>& taken = {});
    void Write(std::string_view bytes) override;
    // The name the recording got.
    const std::filesystem::path& Path() const { return file_.Path(); }

private:
    OutputFile file_;
    bool wrote_ = false;  // a write went through whole
};

}  // namespace keno
