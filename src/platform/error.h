#pragma once
// Errors raised by the platform services. A failing operation throws a PlatformError;
// EndProgram throws ProgramEnd so that the run unwinds to main and releases everything.
#include <stdexcept>
#include <string>

namespace keno {

enum class ErrorCode {
    IllegalFunctionCall,
    FileNotFound,
    InputPastEndOfFile,
    Overflow,
    BadFileMode,
    FileAlreadyOpen,
    DeviceIoError,
    BadFileNumber,
    PermissionDenied,
    PathFileAccessError,
    DiskFull,
    SubscriptOutOfRange,
};

// The platform's own message for a code, e.g. "File not found".
const char* ErrorMessage(ErrorCode code);

class PlatformError : public std::runtime_error {
public:
    // `where` names the operation that failed, for the report; `cause` is the system's word
    // for a failure of the system ("No space left on device"), which the report does not show.
    PlatformError(ErrorCode code, std::string where, std::string cause = {});
    ErrorCode code() const { return code_; }
    const std::string& where() const { return where_; }
    const std::string& cause() const { return cause_; }

private:
    ErrorCode code_;
    std::string where_;
    std::string cause_;
};

// Thrown by EndProgram: the normal end of the program, exit status 0.
struct ProgramEnd {};

// A file the run was given (a script, a recording) that it refuses before the game starts: main
// says why and exits with ExitStatus::Usage.
class RefusedInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file the run was asked to write for its caller (trace, state, screenshot) could not be
// written. Not a game error: the run stops and main exits with ExitStatus::Output. `cause` is
// the system's word for why, when it gave one.
class OutputError : public std::runtime_error {
public:
    explicit OutputError(const std::string& what, std::string cause = {})
        : std::runtime_error(what), cause_(std::move(cause)) {}
    const std::string& cause() const { return cause_; }

private:
    std::string cause_;
};

// A resource of the machine that the run needs could not be had (room in the replay's
// temporary folder): main says why and exits with ExitStatus::Failure.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace keno
