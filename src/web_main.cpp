// keno in a web browser: the picks folder on IndexedDB, then the game on the page's canvas,
// recorded as it goes for the page's "Download recording".
#include <string_view>

#include "platform/record/recording.h"
#include "platform/web/web_backend.h"
#include "recorded_run.h"

namespace {

// The recording goes to the page, block by block.
class PageSink : public keno::RecordingSink {
public:
    void Write(std::string_view bytes) override { keno::AppendToRecording(bytes); }
};

}  // namespace

int main() {
    keno::PlatformSetup setup;
    setup.directory = keno::MountPicksFolder();
    keno::WebBackend backend;
    PageSink sink;
    const keno::RunOutcome outcome = keno::PlayRecorded(backend, sink, setup);
    keno::ShowNotice("The game has ended; reload the page to play again.");
    return outcome.exit_code;
}
