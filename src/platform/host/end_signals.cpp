#include "platform/host/end_signals.h"

#include <array>

namespace keno {
namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_pending = 0;

extern "C" void RaiseEndFlag(int) { g_pending = 1; }

}  // namespace

EndSignals::EndSignals() {
    g_pending = 0;
    struct sigaction action {};
    action.sa_handler = &RaiseEndFlag;
    sigemptyset(&action.sa_mask);
    // Interrupted calls resume, so a save being written when a signal comes finishes whole.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], nullptr, &previous_[i]);
        // One the program was started with ignored stays ignored: nohup's SIGHUP, the SIGINT
        // of a shell script's background job.
        if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
    }
}

EndSignals::~EndSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

bool EndSignals::Pending() { return g_pending != 0; }

}  // namespace keno
