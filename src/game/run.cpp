#include "game/run.h"

#include "game/startup.h"
#include "platform/platform.h"

namespace keno {

RunOutcome PlayGame() {
    try {
        RunGame();
        return {"script", 0, ""};
    } catch (const ProgramEnd&) {
        return {"quit", 0, ""};
    } catch (const InputExhausted&) {
        return {"script", 0, ""};
    } catch (const PlatformError& e) {
        RunOutcome outcome{"error", 255, e.what()};
        try {
            ShowErrorReport(e);
        } catch (const InputExhausted&) {
        } catch (const ProgramEnd&) {
        }
        return outcome;
    }
}

}  // namespace keno
