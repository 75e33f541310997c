/*
 * Turns the exceptions that end the never-returning main sequence into a RunOutcome; an exception
 * of another type passes through to the caller.
 */
#include "game/run.h"

#include "exit_status.h"
#include "game/startup.h"
#include "platform/platform.h"

namespace keno {

const char* RunEndName(RunEnd end) {
    switch (end) {
    case RunEnd::Quit: return "quit";
    case RunEnd::Error: return "error";
    case RunEnd::Script: return "script";
    }
    return "";
}

RunOutcome RunGameToEnd() {
    try {
        MainSequence();
    } catch (const ProgramEnd&) {
        return {RunEnd::Quit, ToInt(ExitStatus::Ok), ""};
    } catch (const InputExhausted&) {
        return {RunEnd::Script, ToInt(ExitStatus::Ok), ""};
    } catch (const PlatformError& e) {
        RunOutcome outcome{RunEnd::Error, ToInt(ExitStatus::Fatal), e.what()};
        // The report can itself end in exhausted input or a program end; swallowing both keeps the
        // Error outcome, built beforehand, with its status 255.
        try {
            ShowErrorReport(e);
        } catch (const InputExhausted&) {
        } catch (const ProgramEnd&) {
        }
        return outcome;
    }
}

}  // namespace keno
