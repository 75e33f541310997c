/*
 * Gives the session's enumerations their fixed lower-case names through switches without a
 * default, where each enumerator has its own case. The empty string after a switch is reached only
 * by a value outside the enumeration. The names are string literals, so a caller may keep the
 * pointer and must not free it.
 */
#include "session/facts.h"

namespace keno {

const char* WaitKindName(WaitKind kind) {
    switch (kind) {
    case WaitKind::Welcome: return "welcome";
    case WaitKind::BetMenu: return "bet-menu";
    case WaitKind::MainMenu: return "main-menu";
    case WaitKind::Picking: return "picking";
    case WaitKind::NumberEntry: return "number-entry";
    case WaitKind::Report: return "report";
    case WaitKind::NoDisplay: return "no-display";
    case WaitKind::Other: return "other";
    }
    return "";
}

const char* AutoPlayStopName(AutoPlayStop reason) {
    switch (reason) {
    case AutoPlayStop::Done: return "done";
    case AutoPlayStop::Credits: return "credits";
    case AutoPlayStop::Win: return "win";
    case AutoPlayStop::Player: return "player";
    case AutoPlayStop::Left: return "left";
    }
    return "";
}

const char* RequestName(Request request) {
    switch (request) {
    case Request::QuickPick: return "quickpick";
    case Request::AutoPlay: return "autoplay";
    }
    return "";
}

}  // namespace keno
