#pragma once
// What the fuzz targets share: a directory of their own for the game's files (written with the
// tests' WriteFile), and a fresh GameState with a headless platform.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/day_clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform_run.h"
#include "test_files.h"

namespace keno::fuzz {

// The process's own directory for the game's files, on a memory file system where there is
// one (the saved picks are flushed to disk on every save), removed at exit.
const std::filesystem::path& WorkDirectory();

// Resets the GameState, before whatever is built after it.
struct FreshGame {
    FreshGame();
};

// A fresh GameState and a headless run of `script` on the work directory, without outputs.
// A target that keeps one for all its inputs resets what it uses itself.
class Run : private FreshGame {
public:
    explicit Run(Script script = {}, PlatformSetup setup = {},
                 int64_t clock_hundredths = kNoonHundredths);

    PlatformRun<HeadlessBackend> session;
};

// Stops the run with a message: an input broke a property that every input must keep.
[[noreturn]] void Broken(const std::string& what);

}  // namespace keno::fuzz
