// Hostile input: whatever sits in the game's directory or its script, the game never hangs,
// never eats memory, and never loses or detaches the player's picks. One table: each case
// builds a directory, does one thing (a whole headless run of the game binary, or a save of
// new picks through the platform) and expects a report, an exit status and the picks file's
// bytes.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <optional>
#include <set>
#include <atomic>
#include <thread>

#include "exit_status.h"
#include "harness.h"
#include "platform/platform_run.h"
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

// The game binary for a run as an unprivileged user: a copy in the folder outside, which that
// user can reach wherever the build is (a checkout in /root, mode 700, is out of its reach).
std::string BinaryFor(const Scene& s, bool copied) {
    if (!copied) return KENO_BINARY;
    fs::copy_file(KENO_BINARY, s.outside / "keno", fs::copy_options::overwrite_existing);
    return (s.outside / "keno").string();
}

// A whole headless run of the game binary in the game's directory, with `args` after the
// state (written outside it); `before_exec` runs in the child first, and `copied` runs a copy
// of the binary outside. The report is what the program wrote, after the screen's line that
// reports a fatal error.
Act Run(std::function<std::vector<std::string>(const Scene&)> args, std::function<void()> before_exec = {},
        bool copied = false) {
    return [args, before_exec, copied](const Scene& s) {
        std::vector<std::string> argv = {BinaryFor(s, copied), "--headless", "--mouse", "none", "--state",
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
         bool copied = false) {
    return Run(
        [script, args](const Scene& s) {
            WriteFile(s.outside / "script.txt", script);
            std::vector<std::string> all = {"--script", (s.outside / "script.txt").string()};
            all.insert(all.end(), args.begin(), args.end());
            return all;
        },
        before_exec, copied);
}

// A run of the game binary with exactly `args`, in the game's directory; the report is what
// the program wrote.
Act Exactly(std::function<std::vector<std::string>(const Scene&)> args, std::function<void()> before_exec = {}) {
    return [args, before_exec](const Scene& s) {
        std::vector<std::string> argv = {KENO_BINARY};
        for (const std::string& a : args(s)) argv.push_back(a);
        const test::ProgramRun run = test::RunProgram(s.game.path(), argv, before_exec);
        return Outcome{run.status, run.output, -1, run.max_rss_kb};
    };
}
Act Exactly(std::vector<std::string> args) {
    return Exactly([args](const Scene&) { return args; });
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
Act Pick(std::function<void()> before_exec = {}, bool copied = false) {
    return Play(PickScript(), {}, before_exec, copied);
}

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

// The same with SIGXFSZ ignored, so that a write past the limit fails as on a full disk.
void FillTheDiskAtFourBytes() {
    signal(SIGXFSZ, SIG_IGN);
    LimitFileSize();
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

// In this process, where the test can step in while the game runs: the game loads the
// picks; `meanwhile` happens to the directory; the player's new picks 9 and 33 are saved.
// A platform error is reported as the game reports it, exit 255.
Act Save(Step meanwhile = {}) {
    return [meanwhile](const Scene& s) {
        game = GameState{};
        PlatformSetup setup;
        setup.directory = s.game.path();
        PlatformRun<HeadlessBackend> session(setup, ParseScript(""), 0, std::nullopt, nullptr);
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

bool IsCharacterDevice(const char* path) { return fs::status(path).type() == fs::file_type::character; }

// A recording of nothing but its header: a replay of it runs to the welcome and checks nothing.
const std::string kHeaderOnly = "keno recording 2\nmouse 0 0 0\nvga 1\nclock 4320000\npicks absent\n";

// `act` while a reader holds the FIFO `name` outside open; the report gets what it read.
Act WhileReading(std::string name, Act act) {
    return [name, act](const Scene& s) {
        const int fd = ::open((s.outside / name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        Outcome o = act(s);
        char buffer[65536];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            o.report.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return o;
    };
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
         Pick(DropToNobody, true), kFatal, "Permission denied in OpenOutput", "DUDE10.DAT", {}, -1,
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
         kUsage, "dir: Is a directory"},
        {"RecordingIsADirectory",
         [](const Scene& s) {
             Picks(s, kOld);
             fs::create_directory(s.game / "saves.krec");
         },
         Exactly({"--headless", "--replay", "saves.krec"}), kUsage, "cannot read recording saves.krec: Is a directory"},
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
        {"DirIsALoopOfLinks",
         [](const Scene& s) {
             Picks(s, kOld);
             fs::create_symlink("loop", s.game / "loop");
         },
         Play("key x\n", {"--dir", "loop/sub"}), kUsage,
         "--dir loop/sub: loop is a loop of links (or more than 40 in a row)"},
        {"DirIsMoreLinksInARowThanAreFollowed",
         [](const Scene& s) {
             Picks(s, kOld);
             fs::create_directory(s.game / "real");
             fs::create_symlink("real", s.game / "link0");
             for (int i = 1; i <= 45; ++i)
                 fs::create_symlink("link" + std::to_string(i - 1), s.game / ("link" + std::to_string(i)));
         },
         Play("key x\n", {"--dir", "link45"}), kUsage, "--dir link45: link45 is a loop of links"},
        // A dangling link names a folder elsewhere (on a drive not mounted, say): the game
        // refuses it rather than make that folder, or fail at the first save.
        {"DirIsADanglingLink",
         [](const Scene& s) {
             Picks(s, kOld);
             fs::create_symlink("gone/keno", s.game / "saves");
         },
         Play("key x\n", {"--dir", "saves/sub"}), kUsage, "--dir saves/sub: saves is a link to gone/keno, which is missing",
         "DUDE10.DAT", {}, -1, Only({"DUDE10.DAT", "saves"})},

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

        // The picks file is found by its name in any case of its letters, whether it exists
        // yet or not: an output, a script or a recording by that name in its folder is it,
        // directly or through a link.
        {"RecordIsThePicksFileInAnotherCase", OldPicks(), Play("key x\n", {"--record", "dude10.dat"}), kUsage,
         "cannot write --record dude10.dat: it is the picks file", "DUDE10.DAT", {}, -1, Only({"DUDE10.DAT"})},
        {"TraceIsThePicksFileYetToBeMadeInAnotherCase", [](const Scene&) {},
         Play("key x\n", {"--trace", "./Dude10.Dat"}), kUsage, "cannot write --trace ./Dude10.Dat: it is the picks file",
         "DUDE10.DAT", {}, -1, Only({})},
        {"ScreenshotLinksToThePicksFileInAnotherCase",
         [](const Scene& s) {
             Picks(s, kOld);
             fs::create_symlink(s.game / "dude10.dat", s.outside / "shot.png");
         },
         Run([](const Scene& s) {
             return std::vector<std::string>{"--script", "/dev/null", "--screenshot", (s.outside / "shot.png").string()};
         }),
         kUsage, "shot.png: it is the picks file", "DUDE10.DAT", {}, -1, Only({"DUDE10.DAT"})},
        {"StateLineIsThePicksFileInAnotherCase", OldPicks(), Play("state dude10.DAT\nkey x\n"), kUsage,
         "script line 1: cannot write dude10.DAT: it is the picks file"},
        {"ScriptIsThePicksFile", [](const Scene& s) { WriteFile(s.game / "dude10.dat", "key x\n"); },
         Run([](const Scene&) { return std::vector<std::string>{"--script", "dude10.dat"}; }), kUsage,
         "--script dude10.dat: it is the picks file, which the game saves over", "dude10.dat"},
        {"RecordingNamedAsThePicksFileReplayedInItsFolder",
         [](const Scene& s) { WriteFile(s.game / "DUDE10.DAT", kHeaderOnly); },
         Exactly({"--headless", "--replay", "DUDE10.DAT", "--dir", "."}), kUsage,
         "--replay DUDE10.DAT: it is the picks file, which the game saves over"},
        // Without --dir a replay saves in a folder of its own: the one that holds the recording
        // is not touched.
        {"RecordingNamedAsThePicksFileReplayedWithoutDir",
         [](const Scene& s) { WriteFile(s.game / "DUDE10.DAT", kHeaderOnly); },
         Exactly({"--headless", "--replay", "DUDE10.DAT"}), kOk, "nothing could be checked", "DUDE10.DAT", {}, -1,
         Only({"DUDE10.DAT"})},

        // A recording is written where it is told: a device, a FIFO or a pipe as it is, and
        // through a link to a missing file. Only an existing regular file gets the next
        // numbered name.
        {"RecordToDevNull", OldPicks(), Play("key x\n", {"--record", "/dev/null"}), kOk, "", "DUDE10.DAT", {}, -1,
         [](const Scene&) {
             EXPECT_TRUE(IsCharacterDevice("/dev/null"));
             EXPECT_FALSE(fs::exists("/dev/null-2"));
         }},
        {"RecordToAFifoWithAReader",
         [](const Scene& s) {
             Picks(s, kOld);
             ASSERT_EQ(::mkfifo((s.outside / "ff").c_str(), 0644), 0);
         },
         WhileReading("ff", Run([](const Scene& s) {
             return std::vector<std::string>{"--script", "/dev/null", "--record", (s.outside / "ff").string()};
         })),
         kOk, "keno recording 3\nmouse 0 0 0\n", "DUDE10.DAT", {}, -1,
         [](const Scene& s) { EXPECT_FALSE(fs::exists(s.outside / "ff-2")); }},
        {"RecordToAPipe", OldPicks(), Play("key x\n", {"--record", "/dev/stdout"}), kOk, "keno recording 3\nmouse 0 0 0\n"},
        {"RecordThroughADanglingLink",
         [](const Scene& s) {
             Picks(s, kOld);
             fs::create_directory(s.game / "real");
             fs::create_symlink("real/r.krec", s.game / "r.krec");
         },
         Play("key x\n", {"--record", "r.krec"}), kOk, "", "DUDE10.DAT", {}, -1,
         [](const Scene& s) {
             EXPECT_TRUE(fs::is_symlink(s.game / "r.krec"));
             EXPECT_EQ(ReadFile(s.game / "real/r.krec").substr(0, 17), "keno recording 3\n");
             EXPECT_EQ(Names(s.game.path()), (std::vector<std::string>{"DUDE10.DAT", "r.krec", "real"}));
         }},
        // A full disk: the message says why, and a recording that not even its header could be
        // written into is removed. (recording_tests replays one cut later to its last checkpoint.)
        {"RecordIntoAFullDevice", OldPicks(), Play("key x\n", {"--record", "/dev/full"}), kOutput,
         "cannot write recording /dev/full: No space left on device", "DUDE10.DAT", {}, -1,
         [](const Scene&) { EXPECT_TRUE(IsCharacterDevice("/dev/full")); }},
        {"RecordOntoAFullDisk", OldPicks(), Play("key x\n", {"--record", "r.krec"}, FillTheDiskAtFourBytes), kOutput,
         "cannot write recording r.krec: File too large", "DUDE10.DAT", {}, -1, Only({"DUDE10.DAT"})},

        // An empty file name is a usage error, as an empty --dir is; so is any option given twice.
        {"EmptyRecordName", OldPicks(), Play("key x\n", {"--record", ""}), kUsage, "--record takes a file name, not ''"},
        {"EmptyTraceName", OldPicks(), Play("key x\n", {"--trace", ""}), kUsage, "--trace takes a file name, not ''"},
        {"EmptyScreenshotName", OldPicks(), Play("key x\n", {"--screenshot", ""}), kUsage,
         "--screenshot takes a file name, not ''"},
        {"EmptyStateName", OldPicks(), Exactly({"--headless", "--script", "/dev/null", "--state", ""}), kUsage,
         "--state takes a file name, not ''"},
        {"OptionGivenTwice", OldPicks(), Exactly({"--odds", "--picks", "5", "--picks", "6"}), kUsage,
         "--picks given twice"},

        // A recording's digest is refused before it is read when it nests deeper than a
        // digest does (recording_tests holds the other damaged recordings).
        {"DeeplyNestedDigest",
         [](const Scene& s) {
             Picks(s, kOld);
             WriteFile(s.outside / "deep.krec", kHeaderOnly + "end {\"a\":" + std::string(30'000, '[') + "\n");
         },
         Exactly([](const Scene& s) {
             return std::vector<std::string>{"--headless", "--replay", (s.outside / "deep.krec").string()};
         }),
         kUsage, "the end line's digest nests deeper than 2"},

        // A script at its size limit, of one-key lines, takes at most 4 times its size, on top
        // of the program's own memory.
        {"ScriptAtItsSizeLimit", OldPicks(), Run([](const Scene& s) { return LargestScript(s.outside / "script.txt"); }),
         kOk, "", "DUDE10.DAT", {}, 3, {}, 4 * (kMaxScriptBytes >> 20)},
    };
}

// The memory of a whole run of a two-line script: the program's own, which a bound on what an
// input costs leaves out (the sanitizers bring tens of megabytes of their own).
long ProgramRssKb() {
    static const long kb = [] {
        Scene scene;
        return Run([](const Scene& s) {
            WriteFile(s.outside / "short.txt", "key x\nkey Q\n");
            return std::vector<std::string>{"--script", (s.outside / "short.txt").string()};
        })(scene).max_rss_kb;
    }();
    return kb;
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
        EXPECT_LT(o.max_rss_kb - ProgramRssKb(), c.max_rss_mb * 1024);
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

// A signal the run was started with ignored (nohup's SIGHUP, the SIGINT of a shell script's
// background job) stays ignored: sent in the middle of the run, it lets the run play its
// script to the end. Started with the default disposition, the same signal ends the run as
// Quit does. The trace goes into a FIFO that the test reads only after sending the signal, and
// the run holds far more trace than a FIFO takes, so the signal comes while the run plays.
struct StartDisposition {
    int signal;
    bool ignored;
};
void PrintTo(const StartDisposition& d, std::ostream* out) {
    *out << sigabbrev_np(d.signal) << (d.ignored ? " ignored" : " default");
}

class StartedWithSignal : public testing::TestWithParam<StartDisposition> {};

TEST_P(StartedWithSignal, IgnoredStaysIgnoredAndTheDefaultEndsAsQuit) {
    const auto [sig, ignored] = GetParam();
    constexpr int kGames = 400;  // about 900 KiB of trace
    Scene scene;
    Picks(scene, kOld);
    WriteFile(scene.outside / "script", "key x\nkey 1\n" + Repeat("key S\n", kGames));
    const fs::path trace = scene.outside / "trace";
    ASSERT_EQ(::mkfifo(trace.c_str(), 0644), 0);
    const int fd = ::open(trace.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(sig, ignored ? SIG_IGN : SIG_DFL);
        if (chdir(scene.game.path().c_str()) == 0)
            execl(KENO_BINARY, KENO_BINARY, "--headless", "--mouse", "none", "--script",
                  (scene.outside / "script").c_str(), "--state", (scene.outside / "state").c_str(), "--trace",
                  trace.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    pollfd first{fd, POLLIN, 0};
    ASSERT_EQ(poll(&first, 1, 60'000), 1) << "the run wrote no trace";
    kill(pid, sig);
    ASSERT_EQ(fcntl(fd, F_SETFL, 0), 0);
    std::string lines;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) lines.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    const std::optional<int> ended = test::WaitOrKill(pid, 10);
    ASSERT_TRUE(ended.has_value()) << "the run did not end";
    ASSERT_TRUE(WIFEXITED(*ended)) << "ended by signal " << WTERMSIG(*ended);
    EXPECT_EQ(WEXITSTATUS(*ended), kOk);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(scene.outside / "state"))["ended"], ignored ? "script" : "quit");
    std::size_t games = 0;
    for (std::size_t at = 0; (at = lines.find("\"input\":\"key S\"", at)) != std::string::npos; ++at) ++games;
    if (ignored) {
        EXPECT_EQ(games, std::size_t{kGames});
    } else {
        EXPECT_LT(games, std::size_t{kGames});
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, StartedWithSignal,
                         testing::Values(StartDisposition{SIGHUP, true}, StartDisposition{SIGINT, true},
                                         StartDisposition{SIGTERM, true}, StartDisposition{SIGHUP, false},
                                         StartDisposition{SIGINT, false}, StartDisposition{SIGTERM, false}),
                         [](const testing::TestParamInfo<StartDisposition>& info) {
                             return std::string(sigabbrev_np(info.param.signal)) +
                                    (info.param.ignored ? "Ignored" : "Default");
                         });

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

namespace keno {
namespace {

// A window module that is damaged, of another build, no regular file or unreadable is refused
// before any of it runs: the game says so in one line, plays on the terminal as without a
// display, and exits 0. Each case is a copy of the game binary with such a module beside it,
// where it looks first.
struct ModuleCase {
    const char* name;
    std::function<void(const fs::path& module)> make;
    const char* why;         // what the line says after the module's name; nullptr: it loads
    bool as_nobody = false;  // run by a user whom permissions bind (root reads any file)
};
void PrintTo(const ModuleCase& c, std::ostream* out) { *out << c.name; }

std::function<void(const fs::path&)> CutShort(std::uintmax_t bytes) {
    return [bytes](const fs::path& module) {
        fs::copy_file(KENO_WINDOW_MODULE, module);
        fs::resize_file(module, bytes);
    };
}
std::function<void(const fs::path&)> Variant(const std::string& name) {
    return [name](const fs::path& module) {
        fs::copy_file(std::string(KENO_MODULE_VARIANTS_DIR) + "/" + name + ".so", module);
    };
}

constexpr const char* kDamaged = "is damaged or from another build";

const ModuleCase kModules[] = {
    {"Whole", [](const fs::path& module) { fs::copy_file(KENO_WINDOW_MODULE, module); }, nullptr},
    {"CutTo4KiB", CutShort(4 << 10), kDamaged},
    {"CutTo12KiB", CutShort(12 << 10), kDamaged},
    {"CutTo20KiB", CutShort(20 << 10), kDamaged},
    {"CutByOneByte", CutShort(fs::file_size(KENO_WINDOW_MODULE) - 1), kDamaged},
    {"EntryMakesNothing", Variant("null_entry"), kDamaged},
    {"EntryIsData", Variant("data_entry"), kDamaged},
    {"HandshakeIsData", Variant("data_tag"), kDamaged},
    {"OfAnotherBuild", Variant("other_tag"), kDamaged},
    {"NotAModuleAtAll", [](const fs::path& module) { WriteFile(module, std::string(100'000, 'x')); }, kDamaged},
    // Only a regular file is read, and opened without blocking: a FIFO never holds the game up.
    {"IsAFifo", [](const fs::path& module) { ASSERT_EQ(::mkfifo(module.c_str(), 0644), 0); }, kDamaged},
    {"IsADirectory", [](const fs::path& module) { fs::create_directory(module); }, kDamaged},
    {"ReadableByNoOne",
     [](const fs::path& module) {
         fs::copy_file(KENO_WINDOW_MODULE, module);
         fs::permissions(module, fs::perms::none);
     },
     "cannot be read: Permission denied", true},
    {"LinksToItself", [](const fs::path& module) { fs::create_symlink(module.filename(), module); },
     "is a loop of links (or more than 40 in a row)"},
};

class DamagedWindowModule : public testing::TestWithParam<ModuleCase> {};

TEST_P(DamagedWindowModule, IsRefusedAndTheGamePlaysOnTheTerminal) {
    const ModuleCase& c = GetParam();
    TempDir dir;
    fs::copy_file(KENO_BINARY, dir / "keno");
    c.make(dir / "keno-window.so");
    if (c.as_nobody) fs::permissions(dir.path(), fs::perms(0755));
    const bool as_nobody = c.as_nobody;
    const test::ProgramRun run = test::RunProgram(dir.path(), {(dir / "keno").string()}, [as_nobody] {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        const int none = open("/dev/null", O_RDONLY);
        dup2(none, 0);
        if (as_nobody && geteuid() == 0) DropToNobody();
    });
    EXPECT_EQ(run.status, kOk) << run.output;
    EXPECT_NE(run.output.find("SORRY. You must have VGA to play this game."), std::string::npos) << run.output;
    const std::string line = c.why ? "keno: cannot load the window: " + (dir / "keno-window.so").string() + " " + c.why
                                   : "keno: no display";
    EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Modules, DamagedWindowModule, testing::ValuesIn(kModules),
                         [](const testing::TestParamInfo<ModuleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keno
