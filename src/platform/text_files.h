#pragma once
// The text-file services: one file open at a time, integers one per line with CR LF.
// Names are matched without regard to case, so every spelling of a name reaches the one
// file that exists. Only regular files are read or replaced (after following links).
// Input is read as a stream, so memory stays bounded whatever the file's size. Output is
// crash-safe: it goes to a new file beside the one it replaces, which is flushed to disk
// and renamed over it only when the file is closed, so the old contents stay whole until
// the new ones are complete.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/error.h"

namespace keno {

// Departure: an input file is read up to its first kMaxInputBytes and a field keeps its
// first kMaxFieldChars characters, so that neither a huge file nor one without end (a link
// to /dev/zero, a sparse file of gigabytes) can hang the game or fill its memory. The game
// reads at most ten numbers; a file it wrote is at most 70 bytes.
inline constexpr std::uintmax_t kMaxInputBytes = 64 * 1024;
inline constexpr std::size_t kMaxFieldChars = 255;

// An open descriptor, closed when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    int get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// What an input file held when the run began: a recording keeps it, and its replay reads it
// back in place of whatever the folder holds then.
struct FileStart {
    enum class Kind { Absent, Refused, Bytes };
    Kind kind = Kind::Absent;
    ErrorCode refusal = ErrorCode::PathFileAccessError;  // Refused: what opening it raised
    std::string bytes{};                                 // Bytes: its first kMaxInputBytes
    bool operator==(const FileStart&) const = default;
};

// The file operations that reach the system while the game runs (its input file is read
// once at the start, as FileStart keeps it): the save's open and its close, which commits it.
enum class FileOperation : uint8_t { OpenOutput, CloseFile };

// What a recording stands between the game's file operations and the files: a recorder notes
// each failure the game saw, and a replayer gives the recorded failure in place of the
// operation at the same point, so that a replay reproduces a failed save.
class FileOutcomes {
public:
    virtual ~FileOutcomes() = default;
    // The failure recorded for `operation` here, to be raised instead of running it.
    virtual std::optional<PlatformError> RecordedFailure(FileOperation operation) = 0;
    // `operation` ran and failed so.
    virtual void Failed(FileOperation operation, const PlatformError& error) = 0;
};

class TextFiles {
public:
    explicit TextFiles(std::filesystem::path directory = ".");
    ~TextFiles();
    TextFiles(const TextFiles&) = delete;
    TextFiles& operator=(const TextFiles&) = delete;

    void OpenInput(const std::string& name, int number);
    void OpenOutput(const std::string& name, int number);
    int16_t ReadInteger(int number);
    void WriteInteger(int number, int32_t value);
    bool AtEnd(int number);
    void CloseFile(int number);
    // Closes whatever is open, committing an output file.
    void CloseAll();
    // Drops an open output file without touching the one it would replace.
    void Abandon();

    // The existing entry of the directory whose name matches `name` without regard to
    // case (an exact match first), or `name` itself when there is none.
    std::filesystem::path Resolve(const std::string& name) const;

    // The file `name` as OpenInput finds it now. A read that fails part-way counts as a
    // refusal with "Device I/O error".
    FileStart ReadStart(const std::string& name) const;
    // From now on, the next OpenInput of `name` reads `start` instead of the folder's file.
    void PresetInput(const std::string& name, FileStart start);

private:
    enum class Mode { Input, Output };
    struct Open {
        // Declared, so that clang takes it as default-constructible within TextFiles.
        Open() {}
        Mode mode = Mode::Input;
        int number = 0;
        FileDescriptor fd;      // input: the file; output: the new file, created exclusively
        FileDescriptor dir_fd;  // output: the directory of the file it replaces
        std::string target;     // output: the name it replaces, in that directory
        std::string temp;       // output: the new file's name there
        std::string data;       // output: what was written
        // Input: the window of the file read so far.
        std::array<char, 4096> buffer{};
        std::size_t begin = 0, end = 0;
        std::uintmax_t read_total = 0;
        bool eof = false;
        std::optional<std::string> memory;  // input from a preset instead of fd
        std::size_t memory_at = 0;
    };
    // The regular file `name` opened for reading; throws PlatformError.
    FileDescriptor OpenForInput(const std::string& name) const;
    Open& Require(int number, Mode mode, const char* where);
    // The next byte of an input file without taking it, or -1 at its end.
    int Peek(Open& file);
    void Commit(Open& file);

    std::filesystem::path directory_;
    std::optional<Open> open_;
    std::optional<std::pair<std::string, FileStart>> preset_;
};

}  // namespace keno
