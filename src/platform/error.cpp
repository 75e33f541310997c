/*
 * Maps each error code to a fixed text, which the exception's constructor makes its what(),
 * keeping place and cause apart.
 */
#include "platform/error.h"

namespace keno {

// The result is a string literal, never null, and stays valid for the whole run.
const char* ErrorMessage(ErrorCode code) {
    switch (code) {
    case ErrorCode::IllegalFunctionCall: return "Illegal function call";
    case ErrorCode::FileNotFound: return "File not found";
    case ErrorCode::InputPastEndOfFile: return "Input past end of file";
    case ErrorCode::Overflow: return "Overflow";
    case ErrorCode::BadFileMode: return "Bad file mode";
    case ErrorCode::FileAlreadyOpen: return "File already open";
    case ErrorCode::DeviceIoError: return "Device I/O error";
    case ErrorCode::BadFileNumber: return "Bad file name or number";
    case ErrorCode::PermissionDenied: return "Permission denied";
    case ErrorCode::PathFileAccessError: return "Path/File access error";
    case ErrorCode::DiskFull: return "Disk full";
    case ErrorCode::SubscriptOutOfRange: return "Subscript out of range";
    }
    // Reached only by a value cast from outside the enumerators, since each has its case.
    return "Unknown error";
}

// what() holds the message alone; a report must read where() itself.
PlatformError::PlatformError(ErrorCode code, std::string where, std::string cause)
    : std::runtime_error(ErrorMessage(code)), code_(code), where_(std::move(where)), cause_(std::move(cause)) {}

}  // namespace keno
