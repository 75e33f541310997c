// Hostile input: whatever sits in the game's directory or its script, the game never hangs,
// never eats memory, and never loses or detaches the player's picks. One table: each case
// builds a directory, does one thing (a whole headless run of the game binary, or a save of
// new picks through the platform) and expects a report, an exit status and the picks file's
// bytes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <set>
#include <atomic>
#include <thread>

#include "exit_status.h"
#include "harness.h"
#include "platform/session.h"
#include "platform/headless/script.h"
#include "state/game_state.h"
#include "state/picks_file.h"

namespace keno {
namespace {

// While set, a flush of a directory fails with EIO. No file system here fails one on
// demand, so this test program takes the C library's place for fsync; every call still
// goes to the kernel, and only the directory's flush is made to fail.
bool fail_directory_fsync = false;

}  // namespace
}  // namespace keno

extern "C" int fsync(int fd) {
    struct stat st {};
    if (keno::fail_directory_fsync && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace keno {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

const std::string kOld = "5\r\n17\r\n80\r\n0\r\n";  // the picks arranged: 5, 17, 80
const std::string kNew = "9\r\n33\r\n0\r\n";         // the picks every save writes: 9, 33
constexpr uid_t kNobody = 65534;

// The game's directory, and one outside it for the script and the outputs.
struct Scene {
    TempDir game, outside;
};

struct Outcome {
    int status = 0;
    std::string report;  // the game's report, or what the program wrote
    int pick_count = -1;
    long max_rss_kb = 0;
};

using Step = std::function<void(const Scene&)>;
using Act = std::function<Outcome(const Scene&)>;

// A whole headless run of the game binary in the game's directory, with `args` after the
// state (written outside it); `before_exec` runs in the child first. The report is what the
// program wrote, after the screen's line that reports a fatal error.
Act Run(std::function<std::vector<std::string>(const Scene&)> args, std::function<void()> before_exec = {},
        fs::path binary = KENO_BINARY) {
    return [args, before_exec, binary](const Scene& s) {
        std::vector<std::string> argv = {binary.string(), "--headless", "--mouse", "none", "--state",
                                         (s.outside / "state.json").string()};
        for (const std::string& a : args(s)) argv.push_back(a);
        const test::ProgramRun run = test::RunProgram(s.game.path(), argv, before_exec);
        Outcome o{run.status, run.output, -1, run.max_rss_kb};
        if (!fs::exists(s.outside / "state.json")) return o;
        const nlohmann::json state = nlohmann::json::parse(ReadFile(s.outside / "state.json"));
        o.pick_count = state["pick_count"];
        if (!state.contains("error")) return o;
        for (const auto& row : state["text"]) {
            const std::string text = row.get<std::string>();
            if (text.find(state["error"].get<std::string>()) != std::string::npos)
                o.report = text.substr(0, text.find_last_not_of(' ') + 1) + "\n" + o.report;
        }
        return o;
    };
}

// A run of `script`, with `args` added.
Act Play(std::string script, std::vector<std::string> args = {}, std::function<void()> before_exec = {},
         fs::path binary = KENO_BINARY) {
    return Run(
        [script, args](const Scene& s) {
            WriteFile(s.outside / "script.txt", script);
            std::vector<std::string> all = {"--script", (s.outside / "script.txt").string()};
            all.insert(all.end(), args.begin(), args.end());
            return all;
        },
        before_exec, binary);
}

// Past the welcome, bet 1; then `times` times Erase, pick `first` and `second` by keyboard
// and END, which saves them; then quit. After a failed save the quit key is the key the
// report waits for.
std::string PickScript(int first = 9, int second = 33, int times = 1) {
    std::string script = "key x\nkey 1\n";
    for (int i = 0; i < times; ++i)
        script += "key E\nkey k\ntype " + std::to_string(first) + "\nkey Enter\ntype " + std::to_string(second) +
                  "\nkey Enter\nkey Enter\n";
    return script + "key Q\n";
}

// A whole run in which the player picks 9 and 33 by keyboard, which saves them, and quits.
Act Pick(std::function<void()> before_exec = {}) { return Play(PickScript(), {}, before_exec); }

// A run of `script` without any output file, for when even those could not be written. The
// report is only what the program wrote.
Act Bare(std::string script, std::function<void()> before_exec) {
    return [script, before_exec](const Scene& s) {
        WriteFile(s.outside / "script.txt", script);
        const test::ProgramRun run = test::RunProgram(
            s.game.path(),
            {KENO_BINARY, "--headless", "--mouse", "none", "--script", (s.outside / "script.txt").string()},
            before_exec);
        return Outcome{run.status, run.output, -1, run.max_rss_kb};
    };
}

// Files may grow to 4 bytes, as on a full disk; SIGXFSZ keeps the default disposition.
void LimitFileSize() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
}

// Standard output goes to a reader that takes 100 bytes and leaves, as `| head -c 100` does.
void StdoutToAShortReader() {
    int p[2];
    if (pipe(p) != 0) _exit(126);
    if (fork() == 0) {
        close(p[1]);
        char buffer[100];
        for (std::size_t got = 0; got < sizeof buffer;) {
            const ssize_t n = read(p[0], buffer + got, sizeof buffer - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    dup2(p[1], 1);
    close(p[0]);
    close(p[1]);
}

// Before the game starts, as an unprivileged user for whom permissions hold: the tests run
// as root, who may write into any directory whatever its mode.
void DropToNobody() {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
}

// The picking run as the user nobody, from a copy of the binary beside the script: the build
// may lie below a folder that only its owner enters, as a checkout in root's home does.
Act PickAsNobody() {
    return [](const Scene& s) {
        fs::copy_file(KENO_BINARY, s.outside / "keno");
        return Play(PickScript(), {}, DropToNobody, s.outside / "keno")(s);
    };
}

// In this process, where the test can step in while the game runs: the game loads the
// picks; `meanwhile` happens to the directory; the player's new picks 9 and 33 are saved.
// A platform error is reported as the game reports it, exit 255.
Act Save(Step meanwhile = {}) {
    return [meanwhile](const Scene& s) {
        game = GameState{};
        PlatformSetup setup;
        setup.directory = s.game.path();
        Session<HeadlessBackend> session(setup, ParseScript(""), 0, std::nullopt, nullptr);
        try {
            LoadPicks();
            if (meanwhile) meanwhile(s);
            game.picks = {};
            game.picks[1] = 9;
            game.picks[2] = 33;
            SavePicks();
            return Outcome{ToInt(ExitStatus::Ok), "", game.pick_count};
        } catch (const PlatformError& e) {
            return Outcome{ToInt(ExitStatus::Fatal), std::string(e.what()) + " in " + e.where(), game.pick_count};
        }
    };
}

// `act` with the file size limited, so that the write fails as on a full disk.
Act OnFullDisk(Act act) {
    return [act](const Scene& s) {
        Outcome o;
        test::WithFileSizeLimit(4, [&] { o = act(s); });
        return o;
    };
}

Act WithFailingDirectoryFlush(Act act) {
    return [act](const Scene& s) {
        fail_directory_fsync = true;
        const Outcome o = act(s);
        fail_directory_fsync = false;
        return o;
    };
}

// What a path holds, enough to tell that nothing touched it.
struct Snapshot {
    bool exists = false;
    mode_t mode = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t mtime_ns = 0;
    std::string bytes;  // of a regular file up to a megabyte
    bool operator==(const Snapshot&) const = default;
};

Snapshot Snap(const fs::path& path) {
    Snapshot snap;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return snap;
    snap = {true, st.st_mode, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec, ""};
    if (S_ISREG(st.st_mode) && st.st_size <= (1 << 20)) snap.bytes = ReadFile(path);
    return snap;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct HostileCase {
    const char* name;
    Step arrange;
    Act act;
    int status;          // the exit status: one of kExitStatuses
    std::string report;  // a part of the report; "" for none
    std::string file = "DUDE10.DAT";       // in the game's directory
    std::optional<std::string> bytes = {};  // what it holds afterwards; none: as arranged
    int pick_count = -1;                    // picks loaded by a whole run (-1: not checked)
    Step check = {};                        // anything more
    long max_rss_mb = 0;                    // a bound on the run's memory (0: none)
};

void Picks(const Scene& s, const std::string& bytes) { WriteFile(s.game / "DUDE10.DAT", bytes); }
Step OldPicks() {
    return [](const Scene& s) { Picks(s, kOld); };
}
Step Symlink(std::string target) {
    return [target](const Scene& s) { fs::create_symlink(target, s.game / "DUDE10.DAT"); };
}
// The picks file is moved aside to DUDE10.OLD and `then` puts something in its place.
Step MoveAside(Step then) {
    return [then](const Scene& s) {
        fs::rename(s.game / "DUDE10.DAT", s.game / "DUDE10.OLD");
        then(s);
    };
}
Step Fifo() {
    return [](const Scene& s) { ASSERT_EQ(::mkfifo((s.game / "DUDE10.DAT").c_str(), 0644), 0); };
}
Step Only(std::vector<std::string> names) {
    return [names](const Scene& s) { EXPECT_EQ(Names(s.game.path()), names); };
}
std::string Repeat(const std::string& text, std::size_t times) {
    std::string all;
    all.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) all += text;
    return all;
}

// Writes a script at its size limit, of one-key lines after a quit, straight to `file`, so
// that this process never holds it (a program it starts would share its memory until exec);
// the arguments that run it.
std::vector<std::string> LargestScript(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << "key x\nkey Q\n";
    for (std::size_t i = 0; i < (kMaxScriptBytes - 12) / 6; ++i) out << "key S\n";
    return {"--script", file.string()};
}

const std::string kAccessError = "Path/File access error";
const int kOk = ToInt(ExitStatus::Ok), kUsage = ToInt(ExitStatus::Usage), kOutput = ToInt(ExitStatus::Output),
          kFatal = ToInt(ExitStatus::Fatal);

std::vector<HostileCase> Cases() {
    return {
        // The picks file at start-up: read as a bounded stream, only when it is a regular file.
        {"HugePicksFile",
         [](const Scene& s) {
             std::ofstream out(s.game / "DUDE10.DAT", std::ios::binary);
             out << "5\r\n17\r\n" << Repeat("0\r\n", 50 * 1024 * 1024 / 3);
         },
         Play("key x\n"), kOk, "", "DUDE10.DAT", {}, 2},
        {"SparsePicksFileOf8GB",
         [](const Scene& s) {
             WriteFile(s.game / "DUDE10.DAT", "");
             fs::resize_file(s.game / "DUDE10.DAT", 8ULL << 30);
         },
         Play("key x\n"), kOk, "", "DUDE10.DAT", {}, 0},
        {"PicksFileIsALinkToDevZero", Symlink("/dev/zero"), Play("key x\n"), kFatal, kAccessError},
        {"PicksFileIsAFifo", Fifo(), Play("key x\n"), kFatal, kAccessError},
        {"PicksFileIsADirectory", [](const Scene& s) { fs::create_directory(s.game / "DUDE10.DAT"); },
         Play("key x\n"), kFatal, kAccessError},

        // Saves: through links to the file they name, never over what is not ours.
        {"SymlinkedFileIsSavedThroughTheLink",
         [](const Scene& s) {
             fs::create_directory(s.game / "real");
             WriteFile(s.game / "real/picks.dat", kOld);
             Symlink("real/picks.dat")(s);
         },
         Pick(), kOk, "", "real/picks.dat", kNew, -1,
         [](const Scene& s) {
             EXPECT_TRUE(fs::is_symlink(s.game / "DUDE10.DAT"));
             EXPECT_EQ(Names(s.game / "real"), std::vector<std::string>{"picks.dat"});
         }},
        {"DanglingLinkSaveCreatesItsTarget",
         [](const Scene& s) {
             fs::create_directory(s.game / "real");
             Symlink((s.game / "real/picks.dat").string())(s);
         },
         Pick(), kOk, "", "real/picks.dat", kNew, -1,
         [](const Scene& s) { EXPECT_TRUE(fs::is_symlink(s.game / "DUDE10.DAT")); }},
        {"HardLinkedFileIsRefused",
         [](const Scene& s) {
             Picks(s, kOld);
             fs::create_hard_link(s.game / "DUDE10.DAT", s.game / "SHARED.DAT");
         },
         Pick(), kFatal, "Path/File access error in OpenOutput: DUDE10.DAT has other hard links", "DUDE10.DAT",
         {}, -1, [](const Scene& s) { EXPECT_EQ(fs::hard_link_count(s.game / "SHARED.DAT"), 2u); }},
        {"StaleTemporariesOfAKilledSave",
         [](const Scene& s) {
             Picks(s, kOld);
             WriteFile(s.game / ".DUDE10.DAT.99999.0123456789abcdef.tmp", "");
         },
         Pick([] {
             // Named with the game's own process id, as a killed save of the same id left it.
             WriteFile(".DUDE10.DAT." + std::to_string(getpid()) + ".0.tmp", "1\r\n");
         }),
         kOk, "", "DUDE10.DAT", kNew, -1, Only({"DUDE10.DAT"})},
        {"FailedDirectoryFlushIsReported", OldPicks(), WithFailingDirectoryFlush(Save()), kFatal,
         "Device I/O error in CloseFile", "DUDE10.DAT", kNew},
        {"FullDiskAtSave", OldPicks(), OnFullDisk(Save()), kFatal, "Disk full in CloseFile", "DUDE10.DAT", {}, -1,
         Only({"DUDE10.DAT"})},
        {"ReadOnlyDirectoryAtSave",
         [](const Scene& s) {
             Picks(s, kOld);
             fs::permissions(s.game.path(), fs::perms(0555));
             fs::permissions(s.outside.path(), fs::perms(0777));  // for the script and the state
         },
         PickAsNobody(), kFatal, "Permission denied in OpenOutput", "DUDE10.DAT", {}, -1,
         [](const Scene& s) {
             fs::permissions(s.game.path(), fs::perms(0755));
             Only({"DUDE10.DAT"})(s);
         }},
        {"PicksFileReplacedWhileTheGameRuns", OldPicks(),
         Save(MoveAside([](const Scene& s) { Picks(s, "1\r\n0\r\n"); })), kOk, "", "DUDE10.DAT", kNew, -1,
         [](const Scene& s) { EXPECT_EQ(ReadFile(s.game / "DUDE10.OLD"), kOld); }},
        {"PicksFileReplacedByAFifoWhileTheGameRuns", OldPicks(), Save(MoveAside(Fifo())), kFatal,
         "Path/File access error in OpenOutput", "DUDE10.OLD", kOld, -1,
         [](const Scene& s) { EXPECT_EQ(fs::status(s.game / "DUDE10.DAT").type(), fs::file_type::fifo); }},
        {"PicksFileReplacedByALinkToDevNull", OldPicks(), Save(MoveAside(Symlink("/dev/null"))), kFatal,
         "Path/File access error in OpenOutput", "DUDE10.OLD", kOld, -1,
         [](const Scene&) { EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character); }},

        // The script and the outputs.
        {"ScriptIsADirectory", OldPicks(), Run([](const Scene& s) {
             fs::create_directory(s.outside / "dir");
             return std::vector<std::string>{"--script", (s.outside / "dir").string()};
         }),
         kUsage, "cannot read script"},
        {"ScriptWithoutEnd", OldPicks(),
         Run([](const Scene&) { return std::vector<std::string>{"--script", "/dev/zero"}; }), kUsage,
         "script /dev/zero is longer than 67108864 bytes"},
        {"WaitsPastTheBoundOfVirtualTime", OldPicks(), Play(Repeat("wait 1000000\n", 1001)), kUsage,
         "script line 1001: the waits add up to more than 1000000000 seconds"},
        {"HugeBadScriptLineIsQuotedShort", OldPicks(),
         Play("key x\n" + Repeat(std::string("\0\x1b", 2), 500'000) + "\n"), kUsage,
         "script line 2: unknown command '\\x00\\x1b\\x00\\x1b"},
        {"HugeTypeLine", OldPicks(), Play("type " + std::string(4 << 20, 'Q') + "\n"), kOk, "", "DUDE10.DAT", {}, 3,
         {}, 256},
        {"TraceCannotBeWritten", OldPicks(), Play("key x\n", {"--trace", "/dev/full"}), kOutput,
         "cannot write trace /dev/full"},
        {"StateLineCannotBeWritten", OldPicks(), Play("state /dev/full\nkey x\n"), kOutput,
         "cannot write state /dev/full"},
        {"StateLineIsAFifoNobodyReads",
         [](const Scene& s) {
             Picks(s, kOld);
             ASSERT_EQ(::mkfifo((s.outside / "fifo").c_str(), 0644), 0);
         },
         Run([](const Scene& s) {
             WriteFile(s.outside / "script.txt", "state " + (s.outside / "fifo").string() + "\nkey x\n");
             return std::vector<std::string>{"--script", (s.outside / "script.txt").string()};
         }),
         kOutput, "cannot write state "},
        {"ScreenshotLineCannotBeWritten", OldPicks(), Play("screenshot /dev/full\nkey x\n"), kOutput,
         "cannot write screenshot /dev/full"},
        {"FinalScreenshotCannotBeWritten", OldPicks(), Play("key x\n", {"--screenshot", "/dev/full"}), kOutput,
         "cannot write screenshot /dev/full"},

        // A byte-order mark that an editor put before the first pick is skipped; anywhere
        // else the bytes read as they always did (a field that is no number reads as 0,
        // which ends the picks).
        {"PicksFileStartsWithAByteOrderMark", [](const Scene& s) { Picks(s, "\xEF\xBB\xBF" + kOld); },
         Play("key x\n"), kOk, "", "DUDE10.DAT", {}, 3},
        {"ByteOrderMarkAfterTheStartIsAField", [](const Scene& s) { Picks(s, "5\r\n\xEF\xBB\xBF" "17\r\n0\r\n"); },
         Play("key x\n"), kOk, "", "DUDE10.DAT", {}, 1},

        // Outputs that would write over an input or over each other are refused before the
        // game starts: by device and inode, or by the path they resolve to.
        {"TraceIsTheScript",
         [](const Scene& s) {
             Picks(s, kOld);
             WriteFile(s.game / "run.txt", "key x\n");
         },
         Run([](const Scene&) { return std::vector<std::string>{"--script", "run.txt", "--trace", "run.txt"}; }),
         kUsage, "cannot write --trace run.txt: it is the script", "run.txt"},
        {"ScreenshotIsThePicksFile", OldPicks(), Play("key x\n", {"--screenshot", "DUDE10.DAT"}), kUsage,
         "cannot write --screenshot DUDE10.DAT: it is the picks file"},
        {"ScreenshotIsAnotherNameOfThePicksFile",
         [](const Scene& s) {
             Picks(s, kOld);
             fs::create_hard_link(s.game / "DUDE10.DAT", s.game / "OTHER.DAT");
         },
         Play("key x\n", {"--screenshot", "OTHER.DAT"}), kUsage, "it is the picks file"},
        {"ScreenshotIsThePicksFileYetToBeMade", [](const Scene&) {}, Play("key x\n", {"--screenshot", "./DUDE10.DAT"}),
         kUsage, "cannot write --screenshot ./DUDE10.DAT: it is the picks file"},
        {"TwoOutputsAreOneFile", OldPicks(), Play("key x\n", {"--screenshot", "out", "--trace", "./out"}), kUsage,
         "cannot write --trace ./out: it is --screenshot out", "out"},
        {"StateLineIsThePicksFile", OldPicks(), Play("state DUDE10.DAT\nkey x\n"), kUsage,
         "script line 1: cannot write DUDE10.DAT: it is the picks file"},
        {"StateLineIsTheTrace", OldPicks(), Play("key x\nstate t.jsonl\n", {"--trace", "t.jsonl"}), kUsage,
         "script line 2: cannot write t.jsonl: it is an output of the command line", "t.jsonl"},

        // An output that is a dangling link is written through it; the link stays.
        {"DanglingLinkAsTraceIsWrittenThrough",
         [](const Scene& s) {
             Picks(s, kOld);
             fs::create_directory(s.game / "real");
             fs::create_symlink("real/t.jsonl", s.game / "t.jsonl");
         },
         Play("key x\n", {"--trace", "t.jsonl"}), kOk, "", "real/t.jsonl", "{\"t_us\":0,\"input\":\"key x\"}\n", 3,
         [](const Scene& s) { EXPECT_TRUE(fs::is_symlink(s.game / "t.jsonl")); }},
        {"DanglingLinkIntoAMissingFolder",
         [](const Scene& s) {
             Picks(s, kOld);
             fs::create_symlink("gone/t.jsonl", s.game / "t.jsonl");
         },
         Play("key x\n", {"--trace", "t.jsonl"}), kUsage, "cannot write --trace t.jsonl: No such file or directory",
         "t.jsonl", {}, -1, [](const Scene& s) { EXPECT_TRUE(fs::is_symlink(s.game / "t.jsonl")); }},

        // --dir names a folder or where one can be made.
        {"DirIsEmpty", OldPicks(), Play("key x\n", {"--dir", ""}), kUsage, "--dir takes a folder, not ''"},
        {"DirUnderAFile", OldPicks(), Play("key x\n", {"--dir", "DUDE10.DAT/sub"}), kUsage,
         "--dir DUDE10.DAT/sub: DUDE10.DAT is not a directory"},

        // Signals and descriptors as the caller left them: a write past the file size limit
        // or into a closed pipe fails and is reported; a closed standard error is not taken
        // over by a file of the game's.
        {"FileSizeLimitAtSave", OldPicks(), Bare(PickScript(), LimitFileSize), kFatal, "", "DUDE10.DAT", {}, -1,
         Only({"DUDE10.DAT"})},
        {"TraceIntoAPipeThatCloses", OldPicks(),
         Play("key x\ntype " + std::string(5000, 'z') + "\n", {"--trace", "/dev/stdout"}, StdoutToAShortReader),
         kOutput, "cannot write trace /dev/stdout"},
        {"StandardErrorClosed", OldPicks(), Play("key x\nstate /dev/full\nkey x\n", {"--trace", "t.jsonl"}, [] { close(2); }),
         kOutput, "", "DUDE10.DAT", {}, -1,
         [](const Scene& s) {
             for (const std::string& line : test::ReadLines(s.game / "t.jsonl")) EXPECT_EQ(line.substr(0, 1), "{") << line;
         }},

        // A script at its size limit, of one-key lines, takes at most 4 times its size.
        {"ScriptAtItsSizeLimit", OldPicks(), Run([](const Scene& s) { return LargestScript(s.outside / "script.txt"); }),
         kOk, "", "DUDE10.DAT", {}, 3, {}, 4 * (kMaxScriptBytes >> 20)},
    };
}

class HostileInput : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, ReportsAListedStatusAndKeepsThePicks) {
    const HostileCase& c = GetParam();
    Scene scene;
    c.arrange(scene);
    const Snapshot before = Snap(scene.game / c.file);
    const Outcome o = c.act(scene);

    EXPECT_EQ(o.status, c.status) << o.report.substr(0, 2000);
    EXPECT_NE(o.report.find(c.report), std::string::npos) << o.report.substr(0, 2000);
    EXPECT_LT(o.report.size(), 1000u) << "a report stays short";
    EXPECT_TRUE(std::any_of(kExitStatuses.begin(), kExitStatuses.end(),
                            [&](const ExitStatusInfo& s) { return ToInt(s.status) == o.status; }));
    if (c.bytes) {
        EXPECT_EQ(ReadFile(scene.game / c.file), *c.bytes);
    } else {
        EXPECT_TRUE(Snap(scene.game / c.file) == before) << c.file << " was touched";
    }
    if (c.pick_count >= 0) {
        EXPECT_EQ(o.pick_count, c.pick_count);
    }
    if (c.max_rss_mb > 0) {
        EXPECT_LT(o.max_rss_kb, c.max_rss_mb * 1024);
    }
    if (c.check) c.check(scene);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileInput, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keno

namespace keno {
namespace {

// The picks file as a save of `first` and `second` writes it.
std::string Saved(int first, int second) {
    return std::to_string(first) + "\r\n" + std::to_string(second) + "\r\n0\r\n";
}

// Eight games in one folder, each saving its own picks 2000 times: no save ever takes or
// removes another's new file. Every run ends normally, the picks file always holds one run's
// complete picks, and no temporaries are left.
TEST(GamesSharingAFolder, NeverLoseEachOthersSaves) {
    constexpr int kRuns = 8, kSaves = 2000;
    Scene scene;
    std::set<std::string> wholes;
    for (int i = 0; i < kRuns; ++i) {
        WriteFile(scene.outside / ("script" + std::to_string(i)), PickScript(i + 1, 41 + i, kSaves));
        wholes.insert(Saved(i + 1, 41 + i));
    }
    std::vector<test::ProgramRun> runs(kRuns);
    std::vector<std::thread> threads;
    for (int i = 0; i < kRuns; ++i)
        threads.emplace_back([&, i] {
            const std::string n = std::to_string(i);
            runs[i] = test::RunProgram(scene.game.path(),
                                       {KENO_BINARY, "--headless", "--mouse", "none", "--script",
                                        (scene.outside / ("script" + n)).string(), "--state",
                                        (scene.outside / ("state" + n)).string()},
                                       {}, 240);
        });
    // Read while they save: a reader sees no picks file yet, or one run's whole picks.
    std::atomic<bool> done = false;
    std::string torn;
    std::thread reader([&] {
        while (!done) {
            std::ifstream in(scene.game / "DUDE10.DAT", std::ios::binary);
            if (!in) continue;
            usleep(100);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!wholes.count(bytes) && torn.empty()) torn = bytes;
        }
    });
    for (std::thread& t : threads) t.join();
    done = true;
    reader.join();
    for (int i = 0; i < kRuns; ++i) {
        EXPECT_EQ(runs[i].status, kOk) << "run " << i << ": " << runs[i].output;
        const nlohmann::json state =
            nlohmann::json::parse(ReadFile(scene.outside / ("state" + std::to_string(i))), nullptr, false);
        EXPECT_EQ(state.value("ended", ""), "quit") << "run " << i;
    }
    EXPECT_EQ(torn, "") << Escaped(torn);
    EXPECT_EQ(wholes.count(ReadFile(scene.game / "DUDE10.DAT")), 1u);
    EXPECT_EQ(Names(scene.game.path()), std::vector<std::string>{"DUDE10.DAT"});
}

// Departure: SIGTERM and SIGHUP end a headless run as Quit does: the save under way
// finishes, the final state is written, the status is 0 and no temporary is left.
class HeadlessEndSignal : public testing::TestWithParam<int> {};

TEST_P(HeadlessEndSignal, EndsTheRunAsQuitDoes) {
    Scene scene;
    WriteFile(scene.outside / "script", PickScript(9, 33, 100'000));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        if (chdir(scene.game.path().c_str()) == 0)
            execl(KENO_BINARY, KENO_BINARY, "--headless", "--mouse", "none", "--script",
                  (scene.outside / "script").c_str(), "--state", (scene.outside / "state").c_str(),
                  static_cast<char*>(nullptr));
        _exit(127);
    }
    // Once it saves, it is playing; then the signal comes at any moment of its saves.
    for (int i = 0; i < 6000 && !fs::exists(scene.game / "DUDE10.DAT"); ++i) usleep(10'000);
    usleep(20'000);
    kill(pid, GetParam());
    const std::optional<int> ended = test::WaitOrKill(pid, 10);
    ASSERT_TRUE(ended.has_value()) << "the run did not end";
    const int status = *ended;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kOk);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(scene.outside / "state"))["ended"], "quit");
    EXPECT_EQ(ReadFile(scene.game / "DUDE10.DAT"), Saved(9, 33));
    EXPECT_EQ(Names(scene.game.path()), std::vector<std::string>{"DUDE10.DAT"});
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessEndSignal, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// An allocation that fails is one line, "out of memory", with exit status 1. The address
// space is limited below what a script at its size limit needs (the sanitizers reserve far
// more than any limit would leave, so they do not run this).
TEST(OutOfMemory, IsOneClearLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory beyond any address space limit";
#else
    Scene scene;
    std::vector<std::string> argv = {KENO_BINARY, "--headless"};
    for (const std::string& arg : LargestScript(scene.outside / "script")) argv.push_back(arg);
    const test::ProgramRun run = test::RunProgram(scene.game.path(), argv, [] {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = 160 << 20;
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        });
    EXPECT_EQ(run.status, ToInt(ExitStatus::Failure)) << run.output;
    EXPECT_EQ(run.output, "keno: out of memory\n");
#endif
}

}  // namespace
}  // namespace keno
