// The headless script: what each line becomes, and the lines it refuses.
#include <gtest/gtest.h>

#include "harness.h"
#include "platform/day_clock.h"
#include "platform/headless/script.h"
#include "platform/keys.h"

namespace keno {
namespace {

// Blank lines and # comments yield no entry but still count as lines, so the 13 lines of text give
// 11 entries and "key S" is entry 0 with line number 3.
TEST(Script, LinesBecomeActions) {
    const Script lines = ParseScript(
        "# a comment\n\nkey S\nkey <\nkey Enter\nkey F12\nkey Up\ntype ab\nclick 10 20\nclick 5 6 2\n"
        "wait 1.25\nscreenshot out.png\nstate s.json\r\n");
    // This has to be an ASSERT: the indexing below would read past the end of a shorter result.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0].key, "S");
    EXPECT_EQ(lines[0].line_number, 3);
    EXPECT_EQ(lines[1].key, "<");
    EXPECT_EQ(lines[2].key, "\r");
    EXPECT_EQ(lines[3].key, ExtendedKey(134));
    // The explicit length 2 keeps the leading NUL byte; built from a plain C string, the expected
    // key would be empty.
    EXPECT_EQ(lines[4].key, std::string("\0H", 2));
    EXPECT_EQ(lines[5].kind, ScriptLine::Kind::Type);  // one line; its keys are delivered one by one
    EXPECT_EQ(lines[5].text, "ab");
    EXPECT_TRUE(lines[5].IsInput());
    EXPECT_EQ(lines[6].kind, ScriptLine::Kind::Click);
    // "click 10 20" names no buttons, so the mask falls back to 1; the next click sets it to 2
    // with its third number.
    EXPECT_EQ(lines[6].buttons, 1);
    EXPECT_EQ(lines[7].buttons, 2);
    EXPECT_EQ(lines[8].wait_us, 1'250'000);
    EXPECT_EQ(lines[9].text, "out.png");
    EXPECT_EQ(lines[10].kind, ScriptLine::Kind::State);
    // The last script line ends in CR LF, so this also checks that the CR does not become part of
    // the file name.
    EXPECT_EQ(lines[10].text, "s.json");
}

// The session's lines are requests that take a wait each, as input lines do.
TEST(Script, SessionLinesBecomeRequests) {
    const Script lines = ParseScript("quickpick\nquickpick 7\nautoplay 25\nautoplay 100 stop-at-win 40\n");
    ASSERT_EQ(lines.size(), 4u);
    for (const ScriptLine& line : lines) {
        EXPECT_TRUE(line.IsInput());
        EXPECT_TRUE(line.IsSessionRequest());
    }
    EXPECT_EQ(lines[0].kind, ScriptLine::Kind::QuickPick);
    EXPECT_EQ(lines[0].count, 0);  // the default
    EXPECT_EQ(lines[1].count, 7);
    EXPECT_EQ(lines[2].kind, ScriptLine::Kind::AutoPlay);
    EXPECT_EQ(lines[2].count, 25);
    // Zero is what a line without stop-at-win gives, and the refusal table below rejects an
    // explicit "stop-at-win 0".
    EXPECT_EQ(lines[2].stop_at_win, 0);
    EXPECT_EQ(lines[3].count, 100);
    EXPECT_EQ(lines[3].stop_at_win, 40);
}

// Each character of a type line is its own key press, at its own wait, traced as a key line.
TEST(Script, TypeDeliversOneKeyPerWait) {
    test::GameFixture f("type ab\nkey c\n");
    Platform& p = f.platform();
    for (const char* key : {"a", "b", "c"}) {
        p.backend.WaitForInput();
        // A size of 1 shows that "ab" was not queued in one go; Pop then empties the queue so the
        // next wait starts from nothing.
        ASSERT_EQ(p.keys.size(), 1u);
        EXPECT_EQ(p.keys.Pop(), key);
    }
    // The three keys use up the script, so a fourth wait has nothing to deliver and throws instead
    // of blocking.
    EXPECT_THROW(p.backend.WaitForInput(), InputExhausted);
    // All three stamps are 0 because no wait line moves virtual time between the keys.
    EXPECT_EQ(f.TraceAtWait(), (std::vector<std::string>{"{\"t_us\":0,\"input\":\"key a\"}",
                                                   "{\"t_us\":0,\"input\":\"key b\"}",
                                                   "{\"t_us\":0,\"input\":\"key c\"}"}));
}

std::string Repeat(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

TEST(Script, RefusesUnknownLinesNamingThem) {
    const std::string eighty_x(80, 'x');
    const std::pair<std::string, std::string> bad[] = {
        {"key S\njump 3\n", "script line 2: unknown command 'jump'"},
        {"key Return\n", "script line 1: unknown key 'Return'"},
        {"key ab\n", "script line 1: unknown key 'ab'"},
        // A bad line of a known command is quoted whole.
        {"\n\nclick 10\n", "script line 3: click takes X Y [BUTTONS]: 'click 10'"},
        {"click 640 0\n", "script line 1: click outside the page: 'click 640 0'"},
        {"click 1 2 8\n", "script line 1: buttons must be 0 to 7: 'click 1 2 8'"},
        {"wait soon\n", "script line 1: wait takes a number of seconds: 'wait soon'"},
        {"wait -1\n", "script line 1: wait takes a number of seconds: 'wait -1'"},
        {"screenshot\n", "script line 1: screenshot needs a file name"},
        {"type\n", "script line 1: type needs some text: 'type'"},
        {"type caf\xc3\xa9\n", "script line 1: type takes printable characters only: 'type caf\\xc3\\xa9'"},
        // A NUL byte would cut a file name short.
        {std::string("screenshot a\0b.png\n", 19),
         "script line 1: a file name holds no NUL byte: 'screenshot a\\x00b.png'"},
        {std::string("key S\nstate \0\n", 14), "script line 2: a file name holds no NUL byte: 'state \\x00'"},
        // A bad line is echoed escaped and cut short, its line number kept.
        {"key S\n" + std::string(1'000'000, 'x') + "\n", "script line 2: unknown command '" + eighty_x + "...'"},
        {std::string("ju\0mp\x1b[2J\n", 10), "script line 1: unknown command 'ju\\x00mp\\x1b[2J'"},
        {"key \x7f\n", "script line 1: unknown key '\\x7f'"},
        {"key it's\\\n", "script line 1: unknown key 'it\\'s\\\\'"},
        // The session's lines take their counts in range, and nothing else.
        {"quickpick 0\n", "script line 1: quickpick takes a count of 1 to 10: 'quickpick 0'"},
        {"quickpick 11\n", "script line 1: quickpick takes a count of 1 to 10: 'quickpick 11'"},
        {"quickpick 3 4\n", "script line 1: quickpick takes a count of 1 to 10: 'quickpick 3 4'"},
        {"autoplay\n", "script line 1: autoplay takes GAMES (1 to 100) [stop-at-win CREDITS]: 'autoplay'"},
        {"autoplay 101\n", "script line 1: autoplay takes GAMES (1 to 100) [stop-at-win CREDITS]: 'autoplay 101'"},
        {"autoplay 5 stop-at-win\n",
         "script line 1: autoplay takes GAMES (1 to 100) [stop-at-win CREDITS]: 'autoplay 5 stop-at-win'"},
        {"autoplay 5 stop-at-win 0\n",
         "script line 1: autoplay takes GAMES (1 to 100) [stop-at-win CREDITS]: 'autoplay 5 stop-at-win 0'"},
        {"autoplay 5 stop 9\n", "script line 1: autoplay takes GAMES (1 to 100) [stop-at-win CREDITS]: 'autoplay 5 stop 9'"},
        // Virtual time is bounded: the waits may add up to kMaxScriptWaitSeconds, no more.
        {Repeat("wait 1000000\n", 1000) + "wait 0.01\n",
         "script line 1001: the waits add up to more than 1000000000 seconds"},
    };
    for (const auto& [script, message] : bad) {
        try {
            ParseScript(script);
            // Reached only when ParseScript accepts the bad script; the loop then carries on with
            // the other cases.
            ADD_FAILURE() << Escaped(script);
        } catch (const ScriptError& e) {
            // what() is a C string, so a raw NUL in the message would cut this comparison short;
            // the expected texts spell it \x00 instead.
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(Script, ClockSecondsInHundredths) {
    // One decimal counts as tenths: "12.5" is 1250 hundredths, not 1205. "86399.99" is the last
    // hundredth before the 86400 seconds of a full day.
    const std::pair<const char*, int64_t> good[] = {{"43200", 4320000}, {"12.5", 1250}, {"0.07", 7}, {"86399.99", 8639999}};
    for (const auto& [text, hundredths] : good) {
        // Starting from -1, which no good case expects, shows that the parser really stored a
        // value.
        int64_t value = -1;
        EXPECT_TRUE(ParseHundredths(text, value)) << text;
        EXPECT_EQ(value, hundredths) << text;
    }
    // Refused are empty text, a third decimal, a sign, a point with no digit after it, letters and
    // exponent notation.
    for (const char* text : {"", "1.234", "-5", "12.", "x", "1e3"}) {
        int64_t value = 0;
        EXPECT_FALSE(ParseHundredths(text, value)) << text;
    }
}

}  // namespace
}  // namespace keno
