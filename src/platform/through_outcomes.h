#pragma once
// How a file operation that reaches the system goes through the run's FileOutcomes (a
// recording's or a replay's), shared by the operations that never wait (files.cpp) and the
// close that may (platform.cpp).
#include <optional>

#include "platform/platform.h"

namespace keno {

// Runs `run`, or gives the failure the recording holds for this operation instead. A recorded
// failure of a close drops the file it would have committed, as a failing commit does.
template <typename Run>
void ThroughOutcomes(FileOperation operation, Run run) {
    Platform& p = CurrentPlatform();
    if (!p.file_outcomes) return run();
    if (std::optional<PlatformError> failure = p.file_outcomes->RecordedFailure(operation)) {
        if (operation == FileOperation::CloseFile) p.files.Abandon();
        throw *failure;
    }
    try {
        run();
    } catch (const PlatformError& e) {
        p.file_outcomes->Failed(operation, e);
        throw;
    }
}

}  // namespace keno
