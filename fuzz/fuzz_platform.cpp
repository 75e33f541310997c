/*
 * Each Run first resets the global GameState through its base class, then starts a headless
 * session in one directory shared by the whole process, so files one input leaves are there for
 * the next unless removed.
 */
#include "fuzz_platform.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/host/temporary_folder.h"
#include "state/game_state.h"
#include "state/state_dump.h"

namespace keno::fuzz {
namespace fs = std::filesystem;
namespace {

// Overrides whatever directory the caller set.
PlatformSetup InWorkDirectory(PlatformSetup setup) {
    setup.directory = WorkDirectory();
    return setup;
}

}  // namespace

const fs::path& WorkDirectory() {
    static const TemporaryFolder folder = [] {
        // With the error code, a failed lookup counts as no directory instead of throwing.
        std::error_code ec;
        return fs::is_directory("/dev/shm", ec) ? TemporaryFolder("/dev/shm") : TemporaryFolder();
    }();
    return folder.Path();
}

FreshGame::FreshGame() { game = GameState{}; }

Run::Run(Script script, PlatformSetup setup, int64_t clock_hundredths)
    : session(InWorkDirectory(setup), std::move(script), clock_hundredths, std::nullopt, AddGameFields) {}

void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    // libFuzzer reports the SIGABRT as a crash and keeps the input.
    std::abort();
}

}  // namespace keno::fuzz
