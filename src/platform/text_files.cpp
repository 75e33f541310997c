#include "platform/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/error.h"
#include "platform/number_text.h"

namespace keno {
namespace fs = std::filesystem;
namespace {

constexpr char kEndOfFileMark = 0x1A;  // DOS editors end text files with Ctrl-Z

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

ErrorCode CodeForErrno(int err) {
    switch (err) {
    case ENOENT: return ErrorCode::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return ErrorCode::PermissionDenied;
    case ENOSPC:
    case EDQUOT: return ErrorCode::DiskFull;
    case EIO: return ErrorCode::DeviceIoError;
    default: return ErrorCode::PathFileAccessError;
    }
}

[[noreturn]] void Fail(int err, const char* where) { throw PlatformError(CodeForErrno(err), where); }

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

TextFiles::TextFiles(fs::path directory) : directory_(std::move(directory)) {}

TextFiles::~TextFiles() { Abandon(); }

fs::path TextFiles::Resolve(const std::string& name) const {
    std::error_code ec;
    if (fs::exists(directory_ / name, ec)) return directory_ / name;
    std::optional<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory_, ec)) {
        const std::string candidate = entry.path().filename().string();
        if (SameIgnoringCase(candidate, name) && (!found || candidate < found->filename().string()))
            found = entry.path();
    }
    return found.value_or(directory_ / name);
}

void TextFiles::OpenInput(const std::string& name, int number) {
    if (open_) throw PlatformError(ErrorCode::FileAlreadyOpen, "OpenInput");
    const fs::path target = Resolve(name);
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(errno, "OpenInput");
    std::string data;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            Fail(err == EISDIR ? EISDIR : EIO, "OpenInput");
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    open_ = Open{Mode::Input, number, target, {}, std::move(data)};
}

void TextFiles::OpenOutput(const std::string& name, int number) {
    if (open_) throw PlatformError(ErrorCode::FileAlreadyOpen, "OpenOutput");
    static std::atomic<unsigned> serial{0};
    // The folder of the game's files (the command line's --dir) is made at the first save.
    std::error_code made;
    fs::create_directories(directory_, made);
    if (made) Fail(made.value(), "OpenOutput");
    const fs::path target = Resolve(name);
    const fs::path temp = target.parent_path() /
                          ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                           std::to_string(serial++) + ".tmp");
    // Create it now, so that an unwritable directory is reported when the file is opened.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) Fail(errno, "OpenOutput");
    ::close(fd);
    open_ = Open{Mode::Output, number, target, temp, {}};
}

TextFiles::Open& TextFiles::Require(int number, Mode mode, const char* where) {
    if (!open_ || open_->number != number) throw PlatformError(ErrorCode::BadFileNumber, where);
    if (open_->mode != mode) throw PlatformError(ErrorCode::BadFileMode, where);
    return *open_;
}

bool TextFiles::AtEnd(int number) {
    Open& f = Require(number, Mode::Input, "AtEnd");
    return f.pos >= f.data.size() || f.data[f.pos] == kEndOfFileMark;
}

// Skips blanks, takes the field up to a blank, a comma, a line end or the end of the file,
// then the blanks and the one separator after it. An empty field reads as 0.
int16_t TextFiles::ReadInteger(int number) {
    Open& f = Require(number, Mode::Input, "ReadInteger");
    if (AtEnd(number)) throw PlatformError(ErrorCode::InputPastEndOfFile, "ReadInteger");
    const std::string& d = f.data;
    auto at_end = [&] { return f.pos >= d.size() || d[f.pos] == kEndOfFileMark; };
    auto blank = [&] { return !at_end() && (d[f.pos] == ' ' || d[f.pos] == '\t'); };
    while (blank()) ++f.pos;
    const std::size_t start = f.pos;
    while (!at_end() && d[f.pos] != ' ' && d[f.pos] != '\t' && d[f.pos] != ',' && d[f.pos] != '\r' &&
           d[f.pos] != '\n')
        ++f.pos;
    const std::string_view field(d.data() + start, f.pos - start);
    while (blank()) ++f.pos;
    if (!at_end()) {
        if (d[f.pos] == ',') {
            ++f.pos;
        } else if (d[f.pos] == '\r') {
            ++f.pos;
            if (!at_end() && d[f.pos] == '\n') ++f.pos;
        } else if (d[f.pos] == '\n') {
            ++f.pos;
        }
    }
    const std::optional<int16_t> value = RoundToInt16(ParseNumberPrefix(field).value);
    if (!value) throw PlatformError(ErrorCode::Overflow, "ReadInteger");
    return *value;
}

void TextFiles::WriteInteger(int number, int32_t value) {
    Open& f = Require(number, Mode::Output, "WriteInteger");
    f.data += std::to_string(value) + "\r\n";
}

void TextFiles::CloseFile(int number) {
    if (!open_ || open_->number != number) throw PlatformError(ErrorCode::BadFileNumber, "CloseFile");
    CloseAll();
}

void TextFiles::CloseAll() {
    if (!open_) return;
    if (open_->mode == Mode::Output) {
        try {
            Commit(*open_);
        } catch (...) {
            Abandon();
            throw;
        }
    }
    open_.reset();
}

void TextFiles::Abandon() {
    if (open_ && open_->mode == Mode::Output) ::unlink(open_->temp.c_str());
    open_.reset();
}

// Write, flush to disk, keep the old file's permissions, rename over it, then flush the
// directory so that the rename itself survives a crash.
void TextFiles::Commit(Open& f) {
    const int fd = ::open(f.temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) Fail(errno, "CloseFile");
    struct stat old {};
    if (::stat(f.target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    if (!WriteAll(fd, f.data) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        Fail(err, "CloseFile");
    }
    if (::close(fd) != 0) Fail(errno, "CloseFile");
    if (::rename(f.temp.c_str(), f.target.c_str()) != 0) Fail(errno, "CloseFile");
    const fs::path dir = f.target.parent_path().empty() ? fs::path(".") : f.target.parent_path();
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
}

}  // namespace keno
