// The Debian package that `cpack` builds: its name, what it holds and where, its dependencies
// from the shared-library scan, its copyright and AppStream metadata, lintian's verdict; and,
// as root (CI is), a real install with apt-get, the installed game run, and a removal that
// leaves nothing of it behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <sstream>

#include "harness.h"

namespace keno {
namespace {

using test::TempDir;

test::ShellRun Shell(const std::string& command) { return test::RunShell(command); }

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

constexpr const char* kVersionLine = "keno " KENO_VERSION "\n";
constexpr const char* kInstalledBinary = "/usr/games/keno";
constexpr const char* kInstalledWindowModule = "/usr/" KENO_WINDOW_MODULE_DIR "/keno-window.so";
constexpr const char* kMetainfo = "/usr/share/metainfo/org.example.keno.metainfo.xml";

// One package for every test of the suite.
class Package : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        built_ = Shell("cd " + Quoted(dir_->path()) + " && '" KENO_CPACK "' --config '" KENO_BUILD_DIR
                       "/CPackConfig.cmake' -B " + Quoted(dir_->path()));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::filesystem::path Deb() { return dir_->path() / ("keno_" KENO_VERSION "_amd64.deb"); }
    // One file of the package, as it holds it.
    static std::string Content(const std::string& file) {
        return Shell("dpkg-deb --fsys-tarfile " + Quoted(Deb()) + " | tar -xO ." + file).output;
    }
    // The package's regular files, as absolute paths.
    static std::set<std::string> Files() {
        std::set<std::string> files;
        std::istringstream listing(Shell("dpkg-deb --fsys-tarfile " + Quoted(Deb()) + " | tar -t").output);
        for (std::string line; std::getline(listing, line);)
            if (!line.empty() && line.back() != '/') files.insert(line.substr(1));  // "./usr/..." to "/usr/..."
        return files;
    }

    static TempDir* dir_;
    static test::ShellRun built_;
};

TempDir* Package::dir_ = nullptr;
test::ShellRun Package::built_;

TEST_F(Package, HoldsTheGameItsEntryIconsAndManualPageInADebianGamesPlaces) {
    ASSERT_EQ(built_.status, 0) << built_.output;
    ASSERT_TRUE(std::filesystem::exists(Deb())) << built_.output;
    std::set<std::string> want = {kInstalledBinary, kInstalledWindowModule, "/usr/share/applications/keno.desktop",
                                  kMetainfo, "/usr/share/man/man6/keno.6.gz", "/usr/share/doc/keno/copyright",
                                  "/usr/share/doc/keno/changelog.gz"};
    for (int size : {16, 32, 48, 64, 128, 256})
        want.insert("/usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/keno.png");
    EXPECT_EQ(Files(), want);

    const std::string control = Shell("dpkg-deb -f " + Quoted(Deb())).output;
    EXPECT_NE(control.find("\nSection: games\n"), std::string::npos) << control;
    // The scan found the libraries the game links, each with the version its symbols need;
    // the game frames its PNG files itself, zlib compressing them.
    std::smatch depends;
    ASSERT_TRUE(std::regex_search(control, depends, std::regex("\nDepends: ([^\n]*)\n"))) << control;
    for (const char* library : {"libc6 (>= ", "libsdl2-2.0-0 (>= ", "libstdc++6 (>= ", "zlib1g (>= "})
        EXPECT_NE(depends[1].str().find(library), std::string::npos) << library << " in " << depends[1];
    EXPECT_EQ(depends[1].str().find("libpng"), std::string::npos) << depends[1];
    // The binary is stripped, and the manual page is the build's, compressed.
    EXPECT_NE(Shell("dpkg-deb --fsys-tarfile " + Quoted(Deb()) + " | tar -xO ./usr/games/keno | file -").output.find(
                  ", stripped"),
              std::string::npos);
    const std::string page =
        Shell("dpkg-deb --fsys-tarfile " + Quoted(Deb()) + " | tar -xO ./usr/share/man/man6/keno.6.gz | gzip -d").output;
    EXPECT_TRUE(page.starts_with(".TH KENO 6 ")) << page.substr(0, 80);
    EXPECT_EQ(page.find("@"), std::string::npos);
    // The copyright names the licence and carries its text, as the source's LICENSE has it.
    const std::string copyright = Content("/usr/share/doc/keno/copyright");
    EXPECT_NE(copyright.find("\nLicense: MIT"), std::string::npos) << copyright;
    EXPECT_TRUE(copyright.ends_with(test::ReadFile(KENO_SOURCE_DIR "/LICENSE"))) << copyright;
}

// The window module is private to the game: nothing of the package is for the loader's cache,
// so it has no maintainer scripts (no ldconfig) and no shlibs file.
TEST_F(Package, HasNoMaintainerScripts) {
    ASSERT_EQ(built_.status, 0) << built_.output;
    const test::ShellRun control = Shell("dpkg-deb --ctrl-tarfile " + Quoted(Deb()) + " | tar -t");
    ASSERT_EQ(control.status, 0) << control.output;
    for (const char* script : {"preinst", "postinst", "prerm", "postrm", "triggers", "shlibs"})
        EXPECT_EQ(control.output.find(script), std::string::npos) << script << " in:\n" << control.output;
}

// What software centres list: the AppStream file validates, names the desktop entry the
// package holds and the licences.
TEST_F(Package, ItsAppStreamMetadataValidates) {
    ASSERT_EQ(built_.status, 0) << built_.output;
    const TempDir dir;
    const test::ShellRun extracted = Shell("dpkg-deb -x " + Quoted(Deb()) + " " + Quoted(dir.path()));
    ASSERT_EQ(extracted.status, 0) << extracted.output;
    const std::filesystem::path metainfo = dir.path() / std::string(kMetainfo).substr(1);
    const test::ShellRun valid = Shell("appstreamcli validate --no-net " + Quoted(metainfo));
    EXPECT_EQ(valid.status, 0) << valid.output << "(appstreamcli is in the package appstream)";
    const std::string xml = test::ReadFile(metainfo);
    for (const char* line : {"<id>org.example.keno</id>", "<launchable type=\"desktop-id\">keno.desktop</launchable>",
                             "<metadata_license>CC0-1.0</metadata_license>", "<project_license>MIT</project_license>",
                             "<content_rating type=\"oars-1.1\">"})
        EXPECT_NE(xml.find(line), std::string::npos) << line;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "usr/share/applications/keno.desktop"));
}

TEST_F(Package, LintianReportsNoErrorAndNoWarning) {
    ASSERT_EQ(built_.status, 0) << built_.output;
    const test::ShellRun lintian = Shell("lintian " + Quoted(Deb()));
    EXPECT_EQ(lintian.status, 0) << lintian.output << "(lintian is in the package lintian)";
    EXPECT_FALSE(std::regex_search(lintian.output, std::regex("(^|\n)[EW]: "))) << lintian.output;
}

// Packages are installed for the whole machine: another build's run of this test waits here.
class MachineLock {
public:
    MachineLock() : fd_(::open("/run/lock/keno-package-test.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~MachineLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    MachineLock(const MachineLock&) = delete;
    MachineLock& operator=(const MachineLock&) = delete;

private:
    int fd_;
};

bool Installed() { return Shell("dpkg-query -W -f='${Status}' keno").output == "install ok installed"; }

TEST_F(Package, AptInstallsItTheInstalledGameRunsAndRemovalLeavesNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "installing a package needs root (CI runs as root)";
    ASSERT_EQ(built_.status, 0) << built_.output;
    const MachineLock lock;
    ASSERT_FALSE(Installed()) << "keno is installed on this machine already; the test would replace it";
    const std::string apt = "DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600 ";

    const test::ShellRun install = Shell("cd " + Quoted(dir_->path()) + " && " + apt + "install ./" +
                                         Deb().filename().string());
    ASSERT_EQ(install.status, 0) << install.output;
    EXPECT_TRUE(Installed());
    const test::ShellRun version = Shell(std::string(kInstalledBinary) + " --version");
    const test::ShellRun odds = Shell(std::string(kInstalledBinary) + " --odds");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, kVersionLine);
    EXPECT_EQ(odds.status, 0);
    EXPECT_EQ(odds.output, Shell("'" KENO_BINARY "' --odds").output);
    EXPECT_NE(odds.output.find("return to player: 331803/395395 = 83.9168%"), std::string::npos) << odds.output;
    // Without a display the installed game loads its installed window module, then runs on the terminal.
    const test::ShellRun window =
        Shell(std::string("env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs ") + kInstalledBinary + " </dev/null");
    EXPECT_NE(window.output.find(std::string("calling init: ") + kInstalledWindowModule), std::string::npos)
        << window.output.substr(0, 3000);
    const std::set<std::string> files = Files();
    for (const std::string& file : files) EXPECT_TRUE(std::filesystem::exists(file)) << file;

    const test::ShellRun remove = Shell(apt + "purge keno");
    ASSERT_EQ(remove.status, 0) << remove.output;
    EXPECT_FALSE(Installed());
    EXPECT_EQ(Shell("dpkg-query -W keno").status, 1) << "dpkg still knows the package";
    for (const std::string& file : files) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    EXPECT_FALSE(std::filesystem::exists("/usr/share/doc/keno"));
}

}  // namespace
}  // namespace keno
