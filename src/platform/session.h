#pragma once
// One run's wiring: a backend, the platform it drives, and the scope that makes that platform
// the one the game's operations act on. main, the tests and the benchmarks all start a run
// through it.
#include <utility>

#include "platform/platform.h"

namespace keno {

template <typename BackendType>
class Session {
public:
    // The backend is built from `args`, then attached to the platform.
    template <typename... Args>
    explicit Session(PlatformSetup setup, Args&&... args)
        : backend(std::forward<Args>(args)...), platform(backend, std::move(setup)), scope_(platform) {
        backend.Attach(platform, platform);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    BackendType backend;
    Platform platform;

private:
    PlatformScope scope_;
};

}  // namespace keno
