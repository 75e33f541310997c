// What `cmake --install` puts in place, staged under a DESTDIR: the game, a valid desktop entry
// that starts it with the picks in the user's data folder, the icon in every size, and a
// manual page that renders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>

#include "harness.h"

namespace keno {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

using Result = test::ShellRun;

Result Shell(const std::string& command) { return test::RunShell(command); }

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// One install for every test of the suite.
class Install : public testing::Test {
protected:
    static void SetUpTestSuite() {
        staged_ = new TempDir;
        installed_ = Shell("DESTDIR=" + Quoted(staged_->path()) + " '" KENO_CMAKE "' --install '" KENO_BUILD_DIR
                           "' --prefix /usr");
    }
    static void TearDownTestSuite() {
        delete staged_;
        staged_ = nullptr;
    }
    static std::filesystem::path Root() { return staged_->path() / "usr"; }
    static std::filesystem::path DesktopEntry() { return Root() / "share/applications/keno.desktop"; }

    static TempDir* staged_;
    static Result installed_;
};

TempDir* Install::staged_ = nullptr;
Result Install::installed_;

TEST_F(Install, PutsTheGameInPlace) {
    ASSERT_EQ(installed_.status, 0) << installed_.output;
    const std::filesystem::path binary = Root() / "bin/keno";
    struct stat st {};
    ASSERT_EQ(::stat(binary.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_TRUE(std::regex_match(Shell(Quoted(binary) + " --version").output, std::regex("keno [0-9.]+\\n")));
}

// The installed game finds its installed window module (here without a display, so that it
// then runs on the terminal).
TEST_F(Install, TheGameLoadsItsWindowModule) {
    ASSERT_EQ(installed_.status, 0) << installed_.output;
    const std::filesystem::path module = Root() / KENO_WINDOW_MODULE_DIR / "keno-window.so";
    ASSERT_TRUE(std::filesystem::exists(module)) << module;
    const Result run = Shell("cd " + Quoted(staged_->path()) + " && env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs " +
                             Quoted(Root() / "bin/keno") + " </dev/null");
    EXPECT_NE(run.output.find("calling init: " + module.lexically_normal().string()), std::string::npos)
        << run.output.substr(0, 3000);
    EXPECT_NE(run.output.find("keno: no display"), std::string::npos);
}

TEST_F(Install, MakesTheIconInEverySizeInTheGamesColors) {
    ASSERT_EQ(installed_.status, 0) << installed_.output;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        int width = 0, height = 0;
        const std::vector<uint8_t> pixels =
            test::ReadIndexedPng(Root() / "share/icons/hicolor" / name / "apps/keno.png", width, height);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size)) << name;
        EXPECT_EQ(width, size);
        const int unit = size / 16;  // one pixel of the art
        auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * unit * size + x * unit)]; };
        EXPECT_EQ(at(0, 0), 14) << name << ": the yellow line";
        EXPECT_EQ(at(1, 1), 1) << name << ": a blank cell";
        EXPECT_EQ(at(6, 1), 4) << name << ": a hit";
        EXPECT_EQ(at(7, 2), 15) << name << ": its number";
        EXPECT_EQ(pixels[static_cast<std::size_t>(size * size - 1)], 14) << name;
    }
}

TEST_F(Install, DesktopEntryIsValid) {
    ASSERT_EQ(installed_.status, 0) << installed_.output;
    const Result valid = Shell("desktop-file-validate " + Quoted(DesktopEntry()));
    EXPECT_EQ(valid.status, 0) << valid.output << "(desktop-file-validate is in desktop-file-utils)";
    EXPECT_TRUE(valid.output.empty()) << valid.output;
    const std::string entry = ReadFile(DesktopEntry());
    EXPECT_NE(entry.find("\nIcon=keno\n"), std::string::npos);
}

// The Exec line's quoting is the shell's double quoting, after the entry's own escapes (\\ for
// a backslash), so a shell runs it as a launcher would; a stand-in keno shows its arguments.
TEST_F(Install, DesktopEntryKeepsThePicksInTheUsersDataFolder) {
    ASSERT_EQ(installed_.status, 0) << installed_.output;
    const std::string entry = ReadFile(DesktopEntry());
    std::smatch exec;
    ASSERT_TRUE(std::regex_search(entry, exec, std::regex("\nExec=([^\n]*)\n")));
    const std::string command = std::regex_replace(exec[1].str(), std::regex("\\\\\\\\"), "\\");
    TempDir dir;
    WriteFile(dir / "keno", "#!/bin/sh\nprintf '[%s]' \"$@\"\n");
    ::chmod((dir / "keno").c_str(), 0755);
    WriteFile(dir / "exec.sh", command + "\n");
    const std::string run = "PATH=" + Quoted(dir.path()) + ":\"$PATH\" HOME=" + Quoted(dir / "home");
    EXPECT_EQ(Shell(run + " XDG_DATA_HOME= sh " + Quoted(dir / "exec.sh")).output,
              "[--dir][" + (dir / "home/.local/share/keno").string() + "]");
    EXPECT_EQ(Shell(run + " XDG_DATA_HOME=" + Quoted(dir / "my data") + " sh " + Quoted(dir / "exec.sh")).output,
              "[--dir][" + (dir / "my data/keno").string() + "]");
}

TEST_F(Install, ManualPageRendersWithoutWarnings) {
    ASSERT_EQ(installed_.status, 0) << installed_.output;
    const std::filesystem::path page = Root() / "share/man/man6/keno.6";
    const Result warnings = Shell("LC_ALL=C MANWIDTH=80 man --warnings -l -P cat " + Quoted(page) + " >/dev/null");
    EXPECT_EQ(warnings.status, 0);
    EXPECT_TRUE(warnings.output.empty()) << warnings.output;
    const std::string shown = Shell("LC_ALL=C MANWIDTH=80 man -l -P cat " + Quoted(page)).output;
    for (const char* part : {"KENO(6)", "NAME", "SYNOPSIS", "OPTIONS", "EXIT STATUS", "--odds", "keno 1.0.0"})
        EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << shown;
    EXPECT_EQ(shown.find("@"), std::string::npos) << shown;
}

}  // namespace
}  // namespace keno
