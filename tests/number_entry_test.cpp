// Number entry: typed lines, their echo, rounding and the "Redo from start" retries.
#include <gtest/gtest.h>

#include "harness.h"
#include "platform/headless/headless_backend.h"
#include "platform/number_text.h"

namespace keno {
namespace {

TEST(NumberLine, ParsesOneNumberPerLine) {
    struct Case {
        const char* line;
        NumberLine result;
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
        int16_t value = -999;
        EXPECT_EQ(ParseNumberLine(c.line, value), c.result) << '"' << c.line << '"';
        if (c.result == NumberLine::Ok) {
            EXPECT_EQ(value, c.value) << '"' << c.line << '"';
        }
    }
}

// Runs InputNumber against a script and returns the value and the first rows of the screen.
struct Entry {
    int16_t value = 0;
    std::vector<std::string> rows;
};

Entry Enter(const std::string& script) {
    Session<HeadlessBackend> session(PlatformSetup{}, ParseScript(script), 0, std::nullopt, nullptr);
    SetGraphicsMode();
    SetTextGrid(80, 60);
    Locate(1, 1);
    Entry e;
    e.value = InputNumber("");
    for (int row = 1; row <= 6; ++row) {
        std::string text;
        for (int column = 1; column <= 20; ++column) {
            const unsigned char c = session.platform.page.TextAt(row, column);
            text += c ? static_cast<char>(c) : ' ';
        }
        e.rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return e;
}

TEST(InputNumber, EchoesAfterThePromptAndStaysOnTheLine) {
    const Entry e = Enter("type 17\nkey Enter\n");
    EXPECT_EQ(e.value, 17);
    EXPECT_EQ(e.rows[0], "? 17");
    EXPECT_EQ(e.rows[1], "");
}

TEST(InputNumber, EmptyLineIsZero) { EXPECT_EQ(Enter("key Enter\n").value, 0); }

TEST(InputNumber, BackspaceTakesBackACharacter) {
    const Entry e = Enter("type 19\nkey Backspace\ntype 2\nkey Enter\n");
    EXPECT_EQ(e.value, 12);
    EXPECT_EQ(e.rows[0], "? 12");
}

TEST(InputNumber, NotANumberAsksAgain) {
    const Entry e = Enter("type x1\nkey Enter\ntype 5\nkey Enter\n");
    EXPECT_EQ(e.value, 5);
    EXPECT_EQ(e.rows[0], "? x1");
    EXPECT_EQ(e.rows[1], "Redo from start");
    EXPECT_EQ(e.rows[2], "? 5");
}

TEST(InputNumber, OutOfRangeSaysOverflowFirst) {
    const Entry e = Enter("type 40000\nkey Enter\ntype 2.5\nkey Enter\n");
    EXPECT_EQ(e.value, 2);
    EXPECT_EQ(e.rows[0], "? 40000");
    EXPECT_EQ(e.rows[1], "Overflow");
    EXPECT_EQ(e.rows[2], "Redo from start");
    EXPECT_EQ(e.rows[3], "? 2.5");
}

TEST(InputNumber, KeysWithoutACharacterAreIgnored) {
    EXPECT_EQ(Enter("key Up\ntype 3\nkey F1\nkey Enter\n").value, 3);
}

}  // namespace
}  // namespace keno
