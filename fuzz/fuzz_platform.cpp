/*
 * Gives the fuzz targets one scratch directory per process and a headless session that works in
 * it. The directory is made on the first call that needs it and then shared by later runs, so
 * files written there carry over between inputs.
 */
#include "fuzz_platform.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "state/game_state.h"
#include "state/state_dump.h"

namespace keno::fuzz {
namespace fs = std::filesystem;
namespace {

class OwnDirectory {
public:
    OwnDirectory() {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string.
        std::string pattern = (base / "keno-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed in " + base.string());
        path = pattern;
    }
    ~OwnDirectory() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

PlatformSetup InWorkDirectory(PlatformSetup setup) {
    setup.directory = WorkDirectory();
    return setup;
}

}  // namespace

const fs::path& WorkDirectory() {
    static const OwnDirectory directory;
    return directory.path;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // A failed open shows up here too, since writing to an unopened stream sets its error state.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

FreshGame::FreshGame() { game = GameState{}; }

// The FreshGame base is constructed before the session member, so the GameState is already reset
// when the session starts.
Run::Run(Script script, PlatformSetup setup, int64_t clock_hundredths)
    : session(InWorkDirectory(setup), std::move(script), clock_hundredths, std::nullopt, AddGameFields) {}

void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace keno::fuzz
