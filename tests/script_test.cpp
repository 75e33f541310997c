// The headless script: what each line becomes, and the lines it refuses.
#include <gtest/gtest.h>

#include "platform/headless/script.h"
#include "platform/keys.h"

namespace keno {
namespace {

TEST(Script, LinesBecomeActions) {
    const std::vector<ScriptLine> lines = ParseScript(
        "# a comment\n\nkey S\nkey <\nkey Enter\nkey F12\nkey Up\ntype ab\nclick 10 20\nclick 5 6 2\n"
        "wait 1.25\nscreenshot out.png\nstate s.json\r\n");
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].key, "S");
    EXPECT_EQ(lines[0].line_number, 3);
    EXPECT_EQ(lines[1].key, "<");
    EXPECT_EQ(lines[2].key, "\r");
    EXPECT_EQ(lines[3].key, ExtendedKey(134));
    EXPECT_EQ(lines[4].key, std::string("\0H", 2));
    EXPECT_EQ(lines[5].key, "a");
    EXPECT_EQ(lines[5].text, "key a");
    EXPECT_EQ(lines[6].key, "b");
    EXPECT_EQ(lines[7].kind, ScriptLine::Kind::Click);
    EXPECT_EQ(lines[7].buttons, 1);
    EXPECT_EQ(lines[8].buttons, 2);
    EXPECT_EQ(lines[9].wait_us, 1'250'000);
    EXPECT_EQ(lines[10].text, "out.png");
    EXPECT_EQ(lines[11].kind, ScriptLine::Kind::State);
    EXPECT_EQ(lines[11].text, "s.json");
}

TEST(Script, RefusesUnknownLinesNamingThem) {
    const std::pair<const char*, const char*> bad[] = {
        {"key S\njump 3\n", "script line 2: unknown command 'jump'"},
        {"key Return\n", "script line 1: unknown key 'Return'"},
        {"key ab\n", "script line 1: unknown key 'ab'"},
        {"\n\nclick 10\n", "script line 3: click takes X Y [BUTTONS]"},
        {"click 640 0\n", "script line 1: click outside the page"},
        {"wait soon\n", "script line 1: wait takes a number of seconds"},
        {"wait -1\n", "script line 1: wait takes a number of seconds"},
        {"screenshot\n", "script line 1: screenshot needs a file name"},
        {"type\n", "script line 1: type needs some text"},
    };
    for (const auto& [script, message] : bad) {
        try {
            ParseScript(script);
            ADD_FAILURE() << script;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(Script, ClockSecondsInHundredths) {
    const std::pair<const char*, int64_t> good[] = {{"43200", 4320000}, {"12.5", 1250}, {"0.07", 7}, {"86399.99", 8639999}};
    for (const auto& [text, hundredths] : good) {
        int64_t value = -1;
        EXPECT_TRUE(ParseHundredths(text, value)) << text;
        EXPECT_EQ(value, hundredths) << text;
    }
    for (const char* text : {"", "1.234", "-5", "12.", "x", "1e3"}) {
        int64_t value = 0;
        EXPECT_FALSE(ParseHundredths(text, value)) << text;
    }
}

}  // namespace
}  // namespace keno
