#pragma once
// Prose for a terminal, as --help and --odds print it: words wrapped into lines, and lists
// joined as "a, b and c".
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace keno {

// The words of `text` (split at each blank) in lines of at most `width` columns, each line
// ending in a newline and every line after the first starting with `indent` blanks. The first
// line starts at column `indent` too: what stands before it is the caller's. A word wider
// than a line has a line of its own.
std::string Wrapped(std::string_view text, std::size_t width, std::size_t indent = 0);

// "", "a", "a and b", "a, b and c", ...
std::string Listed(std::span<const std::string> items);

}  // namespace keno
