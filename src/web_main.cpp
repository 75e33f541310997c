// keno in a web browser: the picks folder on IndexedDB, then the game on the page's canvas,
// recorded as it goes for the page's "Download recording".
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/record/recording_sink.h"
#include "platform/web/web_backend.h"
#include "recorded_run.h"
#include "state/state_dump.h"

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
    keno::WebBackend backend(keno::AddGameFields);
    PageSink sink;
    const keno::RunOutcome outcome = keno::RunRecorded(backend, sink, setup);
    keno::ShowNotice("The game has ended.");
    keno::OfferToPlayAgain();
    // A stored picks file that the game cannot read ends every visit in its report, as a bad
    // file does on the desktop; the page gives the way out that a desktop player has in the
    // file itself.
    std::error_code error;
    if (outcome.ended == keno::RunEnd::Error && !std::filesystem::is_empty(setup.directory, error) && !error)
        keno::OfferToForgetPicks(setup.directory);
    return outcome.exit_code;
}
