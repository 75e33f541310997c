// keno in a web browser: the picks folder on IndexedDB, then the game on the page's canvas.
#include "game/run.h"
#include "platform/session.h"
#include "platform/web/web_backend.h"

int main() {
    keno::PlatformSetup setup;
    setup.directory = keno::MountPicksFolder();
    keno::Session<keno::WebBackend> session(std::move(setup));
    const keno::RunOutcome outcome = keno::PlayGame();
    keno::ShowNotice("The game has ended; reload the page to play again.");
    return outcome.exit_code;
}
