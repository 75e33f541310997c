#pragma once
// The words of a recording's lines that its writer and its reader share: the events' letters,
// the names of a picks file's refusals, and bytes as hex digits.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace keno {

// The one-letter names of the events, in the order of RecordedEvent::Kind.
inline constexpr std::array<char, 8> kKindLetters = {'k', 'm', 'p', 'r', 'c', 'q', 'x', 'f'};

// How an error of the files is named: a picks file that could not be opened in the header
// (any but "missing", which is the picks "absent"), a failed file operation in its line.
struct RefusalName {
    ErrorCode code;
    const char* name;
};
inline constexpr std::array<RefusalName, 6> kRefusals = {{
    {ErrorCode::PermissionDenied, "permission"},
    {ErrorCode::PathFileAccessError, "path"},
    {ErrorCode::DeviceIoError, "device"},
    {ErrorCode::DiskFull, "disk"},
    {ErrorCode::IllegalFunctionCall, "illegal"},
    {ErrorCode::FileNotFound, "missing"},
}};
// The file operations in the order of FileOperation.
inline constexpr std::array<const char*, 2> kFileOperationNames = {"open", "close"};

// `bytes` as two lower-case hex digits a byte.
std::string HexBytes(std::string_view bytes);
// The bytes that `hex`, lower-case hex digits in pairs, stands for; nothing when it is not that.
std::optional<std::string> BytesFromHex(std::string_view hex);

}  // namespace keno
