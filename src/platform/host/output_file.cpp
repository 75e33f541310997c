#include "platform/host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/error.h"
#include "platform/paths.h"

namespace keno {

namespace {

// Past this many files of one name something is wrong with the folder; the creation says so
// ("File exists") rather than trying names for ever.
constexpr int kMaxNumbered = 9999;

// Departure: opened without blocking, then written as usual: a FIFO without a reader fails
// (ENXIO) where a plain open would hang the run.
int OpenForWriting(const std::filesystem::path& file, int flags) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, 0666);
}

bool IsDevice(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// The file to make for `file`: the one it names when it is a link to a missing file.
std::filesystem::path FileToMake(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path target = FollowLinks(file, ec);
    const bool dangling = !ec && std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec)) &&
                          !std::filesystem::exists(std::filesystem::symlink_status(target, ec));
    return dangling ? target : file;
}

}  // namespace

OutputFile::OutputFile(const std::filesystem::path& file, std::string what)
    : OutputFile(file, what, OpenForWriting(file, O_TRUNC)) {}

OutputFile::OutputFile(const std::filesystem::path& file, const std::string& what, int fd)
    : path_(file), message_("cannot write " + what + " " + file.string()), stream_(nullptr, &std::fclose) {
    if (fd < 0) Fail();
    const int flags = ::fcntl(fd, F_GETFL);
    FILE* stream = flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : ::fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        Fail();
    }
    stream_.reset(stream);
}

// The stream would cut a long write into blocks of its buffer's size: one system write takes
// all of it, so that a recording's line stays whole in a run killed after it.
void OutputFile::Write(std::string_view bytes) {
    Flush();
    while (!bytes.empty()) {
        const ssize_t n = ::write(::fileno(stream_.get()), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            Fail();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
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
    if (error == 0) throw OutputError(message_);
    throw OutputError(message_ + ": " + std::strerror(error), std::strerror(error));
}

OutputFile OutputFile::CreateNumbered(const std::filesystem::path& file, const std::string& what,
                                      const std::vector<std::filesystem::path>& taken) {
    if (IsDevice(file)) return OutputFile(file, what, OpenForWriting(file, 0));
    const std::string stem = file.stem().string(), extension = file.extension().string();
    std::filesystem::path name = file, made = FileToMake(file);
    for (int n = 2;; ++n) {
        // Another output's name counts as one that exists.
        const bool other = std::any_of(taken.begin(), taken.end(),
                                       [&](const std::filesystem::path& t) { return SameFile(made, t); });
        const int fd = other ? (errno = EEXIST, -1) : OpenForWriting(made, O_EXCL);
        if (fd >= 0 || errno != EEXIST || n > kMaxNumbered) {
            OutputFile out(name, what, fd);
            out.made_ = made;
            return out;
        }
        name = made = file.parent_path() / (stem + "-" + std::to_string(n) + extension);
    }
}

void OutputFile::Discard() {
    if (!made_.empty()) ::unlink(made_.c_str());
}

void WriteOutputFile(const std::filesystem::path& file, const std::string& what, std::string_view bytes) {
    OutputFile out(file, what);
    out.Write(bytes);
    out.Close();
}

}  // namespace keno
