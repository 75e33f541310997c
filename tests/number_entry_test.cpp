// Number entry: typed lines, their echo, rounding and the "Redo from start" retries.
#include <gtest/gtest.h>

#include "harness.h"
#include "platform/headless/headless_backend.h"
#include "platform/number_text.h"

namespace keno {
namespace {

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range is checked on the
// rounded value: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768 and overflows, while
// -32768.5 becomes -32768 and still fits.
TEST(NumberLine, ParsesOneNumberPerLine) {
    struct Case {
        const char* line;
        NumberLine result;
        // Compared only when the result is Ok; the 0 in the other rows is a filler.
        int16_t value;
    };
    const Case cases[] = {
        {"", NumberLine::Ok, 0},          {"   ", NumberLine::Ok, 0},         {"42", NumberLine::Ok, 42},
        {"  -7 ", NumberLine::Ok, -7},    {"+5", NumberLine::Ok, 5},          {"2.5", NumberLine::Ok, 2},
        {"3.5", NumberLine::Ok, 4},       {"-2.5", NumberLine::Ok, -2},       {"0.5", NumberLine::Ok, 0},
        {"1.5", NumberLine::Ok, 2},       {".7", NumberLine::Ok, 1},          {"1e2", NumberLine::Ok, 100},
        {"12.", NumberLine::Ok, 12},      {"32767", NumberLine::Ok, 32767},   {"-32768", NumberLine::Ok, -32768},
        {"32767.4", NumberLine::Ok, 32767}, {"-32768.5", NumberLine::Ok, -32768},
        {"32768", NumberLine::Overflow, 0}, {"32767.5", NumberLine::Overflow, 0}, {"-32769", NumberLine::Overflow, 0},
        {"1e10", NumberLine::Overflow, 0}, {"abc", NumberLine::NotANumber, 0}, {"12x", NumberLine::NotANumber, 0},
        {"1 2", NumberLine::NotANumber, 0}, {"1,2", NumberLine::NotANumber, 0}, {"-", NumberLine::NotANumber, 0},
        {".", NumberLine::NotANumber, 0},
    };
    for (const Case& c : cases) {
        // No case expects -999, so an Ok that leaves the value unwritten fails the check below.
        int16_t value = -999;
        EXPECT_EQ(ParseNumberLine(c.line, value), c.result) << '"' << c.line << '"';
        if (c.result == NumberLine::Ok) {
            EXPECT_EQ(value, c.value) << '"' << c.line << '"';
        }
    }
}

// InputNumber against a script: the value it returns and the first rows of the screen, from
// row 1, each without its trailing blanks.
struct EntryCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    const char* script;
    int16_t value;
    // A closing "" is a check too: that row must be blank.
    std::vector<std::string> rows;
};

class InputNumberTest : public testing::TestWithParam<EntryCase> {};

TEST_P(InputNumberTest, ReturnsTheValueAndEchoesTheLines) {
    const EntryCase& c = GetParam();
    PlatformRun<HeadlessBackend> session(PlatformSetup{}, ParseScript(c.script), 0, std::nullopt, nullptr);
    SetGraphicsMode();
    SetTextGrid(80, 60);
    // The entry starts in the top left corner, so rows[0] is screen row 1.
    Locate(1, 1);
    EXPECT_EQ(InputNumber(""), c.value);
    for (int row = 1; row <= static_cast<int>(c.rows.size()); ++row) {
        std::string text;
        // Twenty columns hold the longest expected row, "Redo from start" with 15 characters; text
        // further right would go unnoticed.
        for (int column = 1; column <= 20; ++column) {
            const unsigned char ch = session.platform.page.TextAt(row, column);
            // A cell holding 0 counts as a blank; otherwise it would survive the trimming and
            // break the comparison.
            text += ch ? static_cast<char>(ch) : ' ';
        }
        // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the text
        // compared is "".
        EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1), c.rows[row - 1]) << "row " << row;
    }
}

// Each ends on an empty row: the entry stays on its line after Enter.
INSTANTIATE_TEST_SUITE_P(
    Scripts, InputNumberTest,
    testing::Values(
        EntryCase{"EchoesAfterThePromptAndStaysOnTheLine", "type 17\nkey Enter\n", 17, {"? 17", ""}},
        EntryCase{"EmptyLineIsZero", "key Enter\n", 0, {"?", ""}},
        EntryCase{"BackspaceTakesBackACharacter", "type 19\nkey Backspace\ntype 2\nkey Enter\n", 12, {"? 12", ""}},
        EntryCase{"NotANumberAsksAgain", "type x1\nkey Enter\ntype 5\nkey Enter\n", 5,
                  {"? x1", "Redo from start", "? 5", ""}},
        EntryCase{"OutOfRangeSaysOverflowFirst", "type 40000\nkey Enter\ntype 2.5\nkey Enter\n", 2,
                  {"? 40000", "Overflow", "Redo from start", "? 2.5", ""}},
        EntryCase{"KeysWithoutACharacterAreIgnored", "key Up\ntype 3\nkey F1\nkey Enter\n", 3, {"? 3", ""}}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keno
