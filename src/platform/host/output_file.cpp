/*
 * Wraps a descriptor opened without blocking in a buffered stdio stream and turns failures into
 * OutputError. Both ways of opening end in the private constructor, which takes over the
 * descriptor. Close comes last: it gives up the stream, so nothing can be written afterwards.
 */
#include "platform/host/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/error.h"

namespace keno {

namespace {

// Departure: opened without blocking, then written as usual: a FIFO without a reader fails
// (ENXIO) where a plain open would hang the run.
int OpenForWriting(const std::filesystem::path& file, int flags) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | flags, 0666);
}

}  // namespace

OutputFile::OutputFile(const std::filesystem::path& file, std::string what)
    : OutputFile(file, what, OpenForWriting(file, O_TRUNC)) {}

OutputFile::OutputFile(const std::filesystem::path& file, const std::string& what, int fd)
    : message_("cannot write " + what + " " + file.string()), stream_(nullptr, &std::fclose) {
    if (fd < 0) Fail();
    // Non-blocking mode served only the open; with it left on, writing to a full pipe would fail
    // with EAGAIN instead of waiting.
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
    // Released first, because a stream is gone even when fclose fails and the destructor must not
    // close it again. A second Close finds null and does nothing.
    FILE* stream = stream_.release();
    if (stream && std::fclose(stream) != 0) Fail();
}

// A write that fails says why ("No space left on device").
void OutputFile::Fail() const {
    const int error = errno;
    throw OutputError(error != 0 ? message_ + ": " + std::strerror(error) : message_);
}

OutputFile OutputFile::CreateNumbered(const std::filesystem::path& dir, const std::string& stem,
                                      const std::string& extension, const std::string& what,
                                      std::filesystem::path& name) {
    for (int n = 1;; ++n) {
        name = dir / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension);
        const int fd = OpenForWriting(name, O_EXCL);
        // Only a name already taken leads to the next number; any other error, such as a missing
        // folder, goes on to the constructor, which throws.
        if (fd >= 0 || errno != EEXIST) return OutputFile(name, what, fd);
    }
}

}  // namespace keno
