// Words wrapped into lines and lists joined with "and", as --help and --odds print them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/prose.h"

namespace keno {
namespace {

struct WrapCase {
    const char* text;
    std::size_t width, indent;
    const char* lines;
};

TEST(Prose, WrapsWordsAtTheWidth) {
    const WrapCase cases[] = {
        {"", 10, 0, "\n"},
        {"one", 10, 0, "one\n"},
        {"one two", 7, 0, "one two\n"},            // exactly the width
        {"one two", 6, 0, "one\ntwo\n"},           // one column short
        {"one two three", 9, 0, "one two\nthree\n"},
        {"one two three", 8, 2, "one\n  two\n  three\n"},  // the indent counts on every line
        {"one two", 9, 2, "one two\n"},
        {"a unbreakable b", 5, 0, "a\nunbreakable\nb\n"},  // a word wider than a line
        {"one  two", 10, 0, "one  two\n"},          // two blanks keep an empty word between them
        {"one two ", 10, 0, "one two\n"},           // a blank at the end adds nothing
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(Wrapped(c.text, c.width, c.indent), c.lines) << c.text << " in " << c.width << ", indent " << c.indent;
}

TEST(Prose, ListsWithCommasAndAnd) {
    using Items = std::vector<std::string>;
    EXPECT_EQ(Listed(Items{}), "");
    EXPECT_EQ(Listed(Items{"a"}), "a");
    EXPECT_EQ(Listed(Items{"a", "b"}), "a and b");
    EXPECT_EQ(Listed(Items{"a", "b", "c"}), "a, b and c");
    EXPECT_EQ(Listed(Items{"156", "174", "240", "7"}), "156, 174, 240 and 7");
}

}  // namespace
}  // namespace keno
