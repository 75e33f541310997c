#include "platform/text_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>

#include "platform/error.h"
#include "platform/number_text.h"
#include "platform/paths.h"

namespace keno {
namespace fs = std::filesystem;
namespace {

constexpr char kEndOfFileMark = 0x1A;  // DOS editors end text files with Ctrl-Z
constexpr int kTempNameTries = 64;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

ErrorCode CodeForErrno(int err) {
    switch (err) {
    case ENOENT: return ErrorCode::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return ErrorCode::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrorCode::DiskFull;
    case EIO: return ErrorCode::DeviceIoError;
    default: return ErrorCode::PathFileAccessError;
    }
}

[[noreturn]] void Fail(int err, const std::string& where) {
    throw PlatformError(CodeForErrno(err), where, std::strerror(err));
}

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

// Departure: a save goes through a link to the file it names, in that file's directory;
// replacing the link itself would leave the player's real file behind.
fs::path SaveTarget(const fs::path& path) {
    std::error_code ec;
    fs::path target = FollowLinks(path, ec);
    if (ec) Fail(ec.value(), "OpenOutput");
    return target;
}

// A file a save may replace: none yet, or a regular file with no other name.
void RequireReplaceable(const fs::path& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) Fail(errno, "OpenOutput");
        return;
    }
    // Departure: a save replaces only a regular file; renaming over a device, a FIFO or a
    // directory a link leads to would destroy something that is not ours.
    if (!S_ISREG(st.st_mode)) throw PlatformError(ErrorCode::PathFileAccessError, "OpenOutput");
    // Departure: a file with other hard links is refused rather than split from them: the
    // crash-safe replace gives the name a new file, and the other names would keep the old
    // picks without a word. A symbolic link shares the file and works.
    if (st.st_nlink > 1)
        throw PlatformError(ErrorCode::PathFileAccessError,
                            "OpenOutput: " + target.filename().string() + " has other hard links");
}

std::string TempPrefix(const std::string& target) { return "." + target + "."; }
constexpr const char* kTempSuffix = ".tmp";

bool IsTempOf(const std::string& name, const std::string& target) {
    const std::string prefix = TempPrefix(target);
    const std::size_t suffix = std::char_traits<char>::length(kTempSuffix);
    return name.size() > prefix.size() + suffix && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix, suffix, kTempSuffix) == 0;
}

// A save killed half-way leaves its new file behind. A live save holds a lock on its new
// file until the rename, so one that can be locked has no owner left and goes; the check
// that the name still holds the locked file keeps a save that has just renamed it safe.
// Cleaning is best effort: a leftover that cannot go does not stop the save.
void RemoveStaleTemps(int dir_fd, const std::string& target) {
    const int list_fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (list_fd < 0) return;
    DIR* dir = ::fdopendir(list_fd);
    if (!dir) {
        ::close(list_fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTempOf(name, target)) continue;
        FileDescriptor fd(::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat held {}, named {};
        if (fd.get() < 0 || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (::fstatat(dir_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            ::unlinkat(dir_fd, name.c_str(), 0);
    }
    ::closedir(dir);
}

// Departure: the new file's name holds the process id and a random part, and it is created
// exclusively, with a fresh name on a clash, so a leftover of any earlier process (even one
// with the same id) never stops a save.
// A new file is the save's own only once it is locked and its name still holds it: another
// game's sweep may lock and remove it between the create and the lock. The save then leaves
// that file to the sweep and takes a fresh name, so it never writes into a file that is gone.
FileDescriptor CreateTemp(int dir_fd, const std::string& target, std::string& name) {
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        std::string unique;
        for (uint64_t bits = random(), i = 0; i < 16; ++i, bits >>= 4) unique += kHexDigits[bits & 15];
        name = TempPrefix(target) + std::to_string(::getpid()) + "." + unique + kTempSuffix;
        FileDescriptor fd(::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            if (errno != EEXIST) Fail(errno, "OpenOutput");
            continue;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) {
                const int err = errno;
                ::unlinkat(dir_fd, name.c_str(), 0);
                Fail(err, "OpenOutput");
            }
            continue;  // a sweep holds it and removes it
        }
        struct stat held {}, named {};
        if (::fstat(fd.get(), &held) == 0 && ::fstatat(dir_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            return fd;
        // A sweep removed it before the lock was had; the name may already be another's.
    }
    Fail(EEXIST, "OpenOutput");
}

}  // namespace

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

TextFiles::TextFiles(fs::path directory) : directory_(std::move(directory)) {}

TextFiles::~TextFiles() { Abandon(); }

fs::path TextFiles::Resolve(const std::string& name) const {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(directory_ / name, ec))) return directory_ / name;
    std::optional<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory_, ec)) {
        const std::string candidate = entry.path().filename().string();
        if (SameIgnoringCase(candidate, name) && (!found || candidate < found->filename().string()))
            found = entry.path();
    }
    return found.value_or(directory_ / name);
}

// Departure: only a regular file is read. Opening without blocking keeps a FIFO from
// hanging the start-up; it, a directory or a device is refused as a path error.
FileDescriptor TextFiles::OpenForInput(const std::string& name) const {
    FileDescriptor fd(::open(Resolve(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) Fail(errno, "OpenInput");
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) Fail(errno, "OpenInput");
    if (!S_ISREG(st.st_mode)) throw PlatformError(ErrorCode::PathFileAccessError, "OpenInput");
    return fd;
}

void TextFiles::OpenInput(const std::string& name, int number) {
    if (open_) throw PlatformError(ErrorCode::FileAlreadyOpen, "OpenInput");
    std::optional<std::string> memory;
    if (preset_ && SameIgnoringCase(preset_->first, name)) {
        FileStart start = std::move(preset_->second);
        preset_.reset();
        if (start.kind == FileStart::Kind::Absent) throw PlatformError(ErrorCode::FileNotFound, "OpenInput");
        if (start.kind == FileStart::Kind::Refused) throw PlatformError(start.refusal, "OpenInput");
        memory = std::move(start.bytes);
    }
    FileDescriptor fd = memory ? FileDescriptor() : OpenForInput(name);
    open_.emplace();
    open_->mode = Mode::Input;
    open_->number = number;
    open_->fd = std::move(fd);
    open_->memory = std::move(memory);
}

FileStart TextFiles::ReadStart(const std::string& name) const {
    FileStart start;
    try {
        const FileDescriptor fd = OpenForInput(name);
        char buffer[4096];
        while (start.bytes.size() < kMaxInputBytes) {
            const std::size_t room = std::min<std::size_t>(sizeof buffer, kMaxInputBytes - start.bytes.size());
            const ssize_t n = ::read(fd.get(), buffer, room);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return {FileStart::Kind::Refused, ErrorCode::DeviceIoError, ""};
            if (n == 0) break;
            start.bytes.append(buffer, static_cast<std::size_t>(n));
        }
        start.kind = FileStart::Kind::Bytes;
    } catch (const PlatformError& e) {
        if (e.code() != ErrorCode::FileNotFound) start = {FileStart::Kind::Refused, e.code(), ""};
    }
    return start;
}

void TextFiles::PresetInput(const std::string& name, FileStart start) { preset_.emplace(name, std::move(start)); }

void TextFiles::OpenOutput(const std::string& name, int number) {
    if (open_) throw PlatformError(ErrorCode::FileAlreadyOpen, "OpenOutput");
    // The folder of the game's files (the command line's --dir) is made at the first save.
    std::error_code made;
    fs::create_directories(directory_, made);
    if (made) Fail(made.value(), "OpenOutput");
    const fs::path target = SaveTarget(Resolve(name));
    RequireReplaceable(target);
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    FileDescriptor dir_fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir_fd.get() < 0) Fail(errno, "OpenOutput");
    const std::string target_name = target.filename().string();
    RemoveStaleTemps(dir_fd.get(), target_name);
    std::string temp;
    FileDescriptor fd = CreateTemp(dir_fd.get(), target_name, temp);
    open_.emplace();
    open_->mode = Mode::Output;
    open_->number = number;
    open_->fd = std::move(fd);
    open_->dir_fd = std::move(dir_fd);
    open_->target = target_name;
    open_->temp = temp;
}

TextFiles::Open& TextFiles::Require(int number, Mode mode, const char* where) {
    if (!open_ || open_->number != number) throw PlatformError(ErrorCode::BadFileNumber, where);
    if (open_->mode != mode) throw PlatformError(ErrorCode::BadFileMode, where);
    return *open_;
}

int TextFiles::Peek(Open& f) {
    while (f.begin == f.end && !f.eof) {
        const std::size_t room =
            static_cast<std::size_t>(std::min<std::uintmax_t>(f.buffer.size(), kMaxInputBytes - f.read_total));
        if (room == 0) {
            f.eof = true;
            break;
        }
        ssize_t n = 0;
        if (f.memory) {
            n = static_cast<ssize_t>(std::min(room, f.memory->size() - f.memory_at));
            f.memory->copy(f.buffer.data(), static_cast<std::size_t>(n), f.memory_at);
            f.memory_at += static_cast<std::size_t>(n);
        } else {
            n = ::read(f.fd.get(), f.buffer.data(), room);
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw PlatformError(ErrorCode::DeviceIoError, "ReadInteger");
        const bool first = f.read_total == 0;
        f.begin = 0;
        f.end = static_cast<std::size_t>(n);
        f.read_total += f.end;
        f.eof = n == 0;
        // Departure: a UTF-8 byte-order mark at the very start, as some editors save a text
        // file, is skipped; read as a field it would have hidden the first pick.
        if (first && std::string_view(f.buffer.data(), f.end).starts_with(kByteOrderMark))
            f.begin = kByteOrderMark.size();
    }
    return f.begin < f.end ? static_cast<unsigned char>(f.buffer[f.begin]) : -1;
}

bool TextFiles::AtEnd(int number) {
    Open& f = Require(number, Mode::Input, "AtEnd");
    const int c = Peek(f);
    return c < 0 || c == kEndOfFileMark;
}

// Skips blanks, takes the field up to a blank, a comma, a line end or the end of the file,
// then the blanks and the one separator after it. An empty field reads as 0.
int16_t TextFiles::ReadInteger(int number) {
    Open& f = Require(number, Mode::Input, "ReadInteger");
    if (AtEnd(number)) throw PlatformError(ErrorCode::InputPastEndOfFile, "ReadInteger");
    auto next = [&] {
        const int c = Peek(f);
        return c == kEndOfFileMark ? -1 : c;
    };
    auto skip_blanks = [&] {
        for (int c = next(); c == ' ' || c == '\t'; c = next()) ++f.begin;
    };
    skip_blanks();
    std::string field;
    for (int c = next(); c >= 0 && c != ' ' && c != '\t' && c != ',' && c != '\r' && c != '\n'; c = next()) {
        if (field.size() < kMaxFieldChars) field += static_cast<char>(c);
        ++f.begin;
    }
    skip_blanks();
    const int separator = next();
    if (separator == ',' || separator == '\r' || separator == '\n') {
        ++f.begin;
        if (separator == '\r' && next() == '\n') ++f.begin;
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
    if (open_ && open_->mode == Mode::Output && !open_->temp.empty())
        ::unlinkat(open_->dir_fd.get(), open_->temp.c_str(), 0);
    open_.reset();
}

// Write through the descriptor of the exclusive create, flush it to disk, keep the old
// file's permissions, rename it over the old one, then flush the directory so that the
// rename itself survives a crash. The lock on the new file is held until the rename.
void TextFiles::Commit(Open& f) {
    const int fd = f.fd.get(), dir_fd = f.dir_fd.get();
    struct stat old {};
    if (::fstatat(dir_fd, f.target.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) ::fchmod(fd, old.st_mode & 07777);
    if (!WriteAll(fd, f.data) || ::fsync(fd) != 0) Fail(errno, "CloseFile");
    if (::renameat(dir_fd, f.temp.c_str(), dir_fd, f.target.c_str()) != 0) Fail(errno, "CloseFile");
    f.temp.clear();  // renamed: nothing is left to remove
    // Departure: a failed flush of the directory is reported: the new picks are in place,
    // but the rename may not survive a power cut.
    if (::fsync(dir_fd) != 0) throw PlatformError(ErrorCode::DeviceIoError, "CloseFile");
}

}  // namespace keno
