/*
 * Counts each call it overrides here before handing it to the wrapped backend.
 */
#include "platform/record/wrapping_backend.h"

namespace keno {

void WrappingBackend::Attach(InputSink& input, const CoreView& core) {
    Backend::Attach(input, core);
    inner_.Attach(*this, core);
}

// The count goes up first, so that CallStarted already sees this call's own number in Calls(), the
// first being 1.
void WrappingBackend::StartCall() {
    ++calls_;
    CallStarted();
}

int64_t WrappingBackend::NowMicros() {
    StartCall();
    return inner_.NowMicros();
}

void WrappingBackend::StartTone(int hz, double ticks, int64_t start_us, int64_t end_us) {
    StartCall();
    inner_.StartTone(hz, ticks, start_us, end_us);
}

void WrappingBackend::StartAlert(int64_t start_us) {
    StartCall();
    inner_.StartAlert(start_us);
}

}  // namespace keno
