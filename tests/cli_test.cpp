// The game binary's command line: options, exit statuses and the headless outputs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "harness.h"

namespace keno {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

struct Result {
    int status;
    std::string output;  // standard error and output together
};

// Runs the game binary in `dir` with `args`.
Result RunKeno(const TempDir& dir, const std::string& args) {
    const std::string command = "cd '" + dir.path().string() + "' && '" KENO_BINARY "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(CommandLine, BadOptionsAreRefusedWithStatusTwo) {
    TempDir dir;
    WriteFile(dir / "s.txt", "key x\n");
    const std::pair<const char*, const char*> bad[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--headless", "--headless needs --script FILE"},
        {"--headless --script s.txt --mouse three", "--mouse takes none, absent or a number of buttons"},
        {"--headless --script s.txt --clock 86400", "--clock takes seconds after midnight"},
        {"--headless --script s.txt --clock", "--clock needs a value"},
        {"--script s.txt", "go with --headless"},
        {"--headless --script missing.txt", "cannot read script missing.txt"},
    };
    for (const auto& [args, message] : bad) {
        const Result r = RunKeno(dir, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find(message), std::string::npos) << args << ": " << r.output;
    }
}

TEST(CommandLine, BadScriptLineIsNamedBeforeTheGameStarts) {
    TempDir dir;
    WriteFile(dir / "s.txt", "key x\n\nkey Return\n");
    const Result r = RunKeno(dir, "--headless --script s.txt --state out.json");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("script line 3"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.json"));
}

TEST(CommandLine, HeadlessRunWritesStateTraceAndScreenshot) {
    TempDir dir;
    WriteFile(dir / "s.txt", "wait 0.5\nkey x\n");
    WriteFile(dir / "DUDE10.DAT", "12\r\n0\r\n");
    const Result r = RunKeno(dir, "--headless --script s.txt --clock 100.25 --mouse none --state st.json "
                              "--trace tr.jsonl --screenshot shot.png");
    ASSERT_EQ(r.status, 0) << r.output;
    const nlohmann::json state = nlohmann::json::parse(ReadFile(dir / "st.json"));
    EXPECT_EQ(state["ended"], "script");
    EXPECT_EQ(state["exit_code"], 0);
    EXPECT_EQ(state["t_us"], 500000);
    EXPECT_EQ(state["picks"].size(), 10u);
    EXPECT_EQ(state["draws"].size(), 20u);
    EXPECT_EQ(state["text"].size(), 60u);
    EXPECT_EQ(state["ink"][0].get<std::string>().size(), 80u);
    for (const char* field : {"credits", "bet", "hits", "pick_count", "cell_number", "cell_color", "slot_index",
                              "sound_off", "speed", "vga_ok", "mouse_present", "mouse_ax", "mouse_bx", "mouse_cx",
                              "mouse_dx", "click_x", "click_y", "center_text", "grid"})
        EXPECT_TRUE(state.contains(field)) << field;
    EXPECT_EQ(ReadFile(dir / "tr.jsonl"), "{\"t_us\":500000,\"input\":\"key x\"}\n");
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = test::ReadIndexedPng(dir / "shot.png", width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    const int cell_12_x = 134, cell_12_y = 147;
    EXPECT_EQ(pixels[cell_12_y * 640 + cell_12_x], 7);
}

TEST(CommandLine, NoVgaEndsWithStatusZeroAndFatalErrorWith255) {
    TempDir dir;
    WriteFile(dir / "s.txt", "key x\n");
    EXPECT_EQ(RunKeno(dir, "--headless --script s.txt --no-vga").status, 0);
    WriteFile(dir / "DUDE10.DAT", "99999\r\n");
    EXPECT_EQ(RunKeno(dir, "--headless --script s.txt --state st.json").status, 255);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "st.json"))["error"], "Overflow");
}

}  // namespace
}  // namespace keno
