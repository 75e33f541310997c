#pragma once
// A whole run of the game recorded as it goes: the recorder stands between the core and the
// backend, the picks file is read once as the recording keeps it, and the run's digest ends
// the recording. The desktop records into a file (--record), the browser into the page.
#include <functional>

#include "game/run.h"
#include "platform/platform.h"
#include "platform/record/recording_sink.h"

namespace keno {

// `finish` sees the session at the end of the run, before it goes.
RunOutcome RunRecorded(Backend& backend, RecordingSink& sink, const PlatformSetup& setup,
                        const std::function<void(const RunOutcome&)>& finish = {});

}  // namespace keno
