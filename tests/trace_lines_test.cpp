// The trace's tone, beep and input lines, formatted directly, against the same lines written by
// the JSON library; and when the trace reaches its file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "harness.h"
#include "platform/headless/trace_lines.h"

namespace keno {
namespace {

std::string JsonToneLine(int64_t t_us, int hz, double ticks) {
    nlohmann::ordered_json event = {{"t_us", t_us}, {"tone", hz}};
    if (ticks == std::floor(ticks))
        event["ticks"] = static_cast<int64_t>(ticks);
    else
        event["ticks"] = ticks;
    return event.dump() + '\n';
}

std::string ToneLine(int64_t t_us, int hz, double ticks) {
    std::string line;
    AppendToneLine(line, t_us, hz, ticks);
    return line;
}

// Identical for every length the game asks for: whole and half ticks up to the longest tone,
// and the count-up's pause of 0.2.
TEST(TraceLines, TonesAreWrittenAsTheJsonLibraryWritesThem) {
    std::vector<double> ticks = {0.2};
    for (int half = 0; half <= 2 * 65535; ++half) ticks.push_back(half / 2.0);
    for (double t : ticks) ASSERT_EQ(ToneLine(123456789, 550, t), JsonToneLine(123456789, 550, t)) << t;
    EXPECT_EQ(ToneLine(0, 37, 65535), "{\"t_us\":0,\"tone\":37,\"ticks\":65535}\n");
    EXPECT_EQ(ToneLine(-1, 32767, 0.5), "{\"t_us\":-1,\"tone\":32767,\"ticks\":0.5}\n");
    EXPECT_EQ(ToneLine(0, 30000, 0.2), "{\"t_us\":0,\"tone\":30000,\"ticks\":0.2}\n");
}

// Tones one after another, the same again and changing, each line as a line of its own.
TEST(TraceLines, ToneLinesAfterOneAnotherAreEachTheirOwnLine) {
    const std::tuple<int64_t, int, double> tones[] = {{0, 550, 1},       {54945, 550, 1},    {109890, 30000, 0.5},
                                                      {137362, 30000, 0.5}, {164835, 550, 0.5}, {192307, 550, 1},
                                                      {247252, 37, 65535},  {0, 37, 0},         {-1, 37, 0.2}};
    ToneLines lines;
    std::string written, expected;
    for (const auto& [t_us, hz, ticks] : tones) {
        lines.Append(written, t_us, hz, ticks);
        AppendToneLine(expected, t_us, hz, ticks);
    }
    // More pitches than it keeps, in turn.
    for (int i = 0; i < 100; ++i) {
        lines.Append(written, i, 100 + i % 11, 1 + i % 3 / 2.0);
        AppendToneLine(expected, i, 100 + i % 11, 1 + i % 3 / 2.0);
    }
    EXPECT_EQ(written, expected);
}

// Other numbers in the same layout: fixed from 0.0001 up to 10^15, an exponent of at least two
// digits outside, and the shortest digits that read back as the same number.
TEST(TraceLines, OtherLengthsInTheSameLayout) {
    const std::pair<double, const char*> cases[] = {
        {0.0001, "0.0001"}, {0.00009, "9e-05"}, {1.25e-7, "1.25e-07"}, {123.456, "123.456"},
        {999999999999999.9, "999999999999999.9"}, {1e15 + 0.5, "1.0000000000000005e+15"},
        {-0.75, "-0.75"}, {1e100, "1e+100"}, {5e-324, "5e-324"}, {1.0 / 3, "0.3333333333333333"}};
    for (auto [v, text] : cases)
        EXPECT_EQ(ToneLine(0, 550, v), "{\"t_us\":0,\"tone\":550,\"ticks\":" + std::string(text) + "}\n") << text;
}

// Numbers of every size read back as the same number.
TEST(TraceLines, EveryLengthReadsBackTheSame) {
    std::mt19937_64 rng(61);
    for (int i = 0; i < 100000; ++i) {
        const double v = std::pow(10.0, std::uniform_real_distribution<double>(-300, 300)(rng));
        const nlohmann::json line = nlohmann::json::parse(ToneLine(0, 550, v));
        ASSERT_EQ(line["ticks"].get<double>(), v) << std::hexfloat << v;
    }
}

TEST(TraceLines, BeepsAreWrittenAsTheJsonLibraryWritesThem) {
    for (int64_t t : {int64_t{0}, int64_t{250000}, int64_t{9'223'372'036'854'775'807}}) {
        std::string line;
        AppendBeepLine(line, t);
        EXPECT_EQ(line, nlohmann::ordered_json({{"t_us", t}, {"beep", true}}).dump() + '\n');
    }
}

// A script's lines as they are, and any other text escaped as the library escapes it.
TEST(TraceLines, InputsAreWrittenAsTheJsonLibraryWritesThem) {
    const std::string lines[] = {"key a", "key <", "type ~!@#$%^&*()_+", "click 639 479 3", "key F12", "",
                                 "key \"", "key \\", "key \t", std::string("key \x7f"), "key \xc3\xa9"};
    for (const std::string& text : lines) {
        std::string line;
        AppendInputLine(line, 304945, text);
        EXPECT_EQ(line, nlohmann::ordered_json({{"t_us", 304945}, {"input", text}}).dump() + '\n') << text;
    }
}

// Lines reach the file at the next input wait, not one by one as they happen.
TEST(TraceLines, ReachTheFileAtTheNextInputWait) {
    test::GameFixture f("key a\n");
    Tone(550, 1);
    Beep();
    EXPECT_TRUE(test::ReadLines(f.TracePath()).empty());
    f.platform().backend.WaitForInput();
    EXPECT_EQ(test::ReadLines(f.TracePath()),
              (std::vector<std::string>{R"({"t_us":0,"tone":550,"ticks":1})", R"({"t_us":54945,"beep":true})",
                                        R"({"t_us":304945,"input":"key a"})"}));
}

}  // namespace
}  // namespace keno
