/*
 * Builds terminal text in new strings: one function packs words greedily into lines, the other
 * joins items into a phrase.
 */
#include "text/prose.h"

namespace keno {

std::string Wrapped(std::string_view text, std::size_t width, std::size_t indent) {
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        // The 1 is the blank before the word: with width 10 and indent 2, "abc" and "defg" take 2
        // + 3 + 1 + 4 = 10 and share a line.
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        start = end + 1;
    }
    return out + line + "\n";
}

std::string Listed(std::span<const std::string> items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

}  // namespace keno
