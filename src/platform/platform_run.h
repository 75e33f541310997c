#pragma once
// One run's wiring: a backend, the platform it drives, and the scope that makes that platform
// the one the game's operations act on. main, the tests and the benchmarks all start a run
// through it.
#include <utility>

#include "platform/platform.h"

namespace keno {

template <typename BackendType>
class PlatformRun {
public:
    // The backend is built from `args`, then attached to the platform.
    template <typename... Args>
    explicit PlatformRun(PlatformSetup setup, Args&&... args)
        : backend(std::forward<Args>(args)...), platform(backend, std::move(setup)), scope_(platform) {
        backend.Attach(platform, platform);
    }
    PlatformRun(const PlatformRun&) = delete;
    PlatformRun& operator=(const PlatformRun&) = delete;

    BackendType backend;
    Platform platform;

private:
    PlatformScope scope_;
};

}  // namespace keno
