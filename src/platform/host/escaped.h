#pragma once
// Text from outside (a script line, a recording's line, a file name) made fit for a message.
#include <string>
#include <string_view>

namespace keno {

// `text` with control and non-ASCII bytes, backslash and quote escaped (\xNN), cut to about
// 80 characters with "..." after it.
std::string Escaped(std::string_view text);

}  // namespace keno
