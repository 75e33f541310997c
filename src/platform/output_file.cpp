#include "platform/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/error.h"

namespace keno {

// Departure: opened without blocking, then written as usual: a FIFO without a reader fails
// (ENXIO) where a plain open would hang the run.
OutputFile::OutputFile(const std::filesystem::path& file, std::string what)
    : message_("cannot write " + what + " " + file.string()), stream_(nullptr, &std::fclose) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) Fail();
    const int flags = ::fcntl(fd, F_GETFL);
    FILE* stream = flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : ::fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        Fail();
    }
    stream_.reset(stream);
}

void OutputFile::Write(std::string_view bytes) {
    Append(bytes);
    Flush();
}

void OutputFile::Append(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_.get()) != bytes.size()) Fail();
}

void OutputFile::Flush() {
    if (std::fflush(stream_.get()) != 0) Fail();
}

void OutputFile::Close() {
    FILE* stream = stream_.release();
    if (stream && std::fclose(stream) != 0) Fail();
}

void OutputFile::Fail() const { throw OutputError(message_); }

}  // namespace keno
