#pragma once
// What the recorder and the replayer share: a backend that stands between the core and the
// backend it wraps, attaches that one to itself (the wrapped backend's input comes to this one
// first), forwards the calls that need nothing else (the end of a game among them, which the
// recorder and the replayer check on top), and counts every call of the core. Both count
// here, so that a replay's call N is the recorded run's call N.
#include <cstdint>

#include "platform/backend.h"

namespace keno {

class WrappingBackend : public Backend, protected InputSink {
public:
    explicit WrappingBackend(Backend& inner) : inner_(inner) {}

    void Attach(InputSink& input, const CoreView& core) override;
    int64_t NowMicros() override;
    void StartTone(int hz, double ticks, int64_t start_us, int64_t end_us) override;
    void StartAlert(int64_t start_us) override;
    int64_t AlertMicros() const override { return inner_.AlertMicros(); }
    // Not a call that is counted.
    void RoundEnded() override { inner_.RoundEnded(); }

    // The core's backend calls so far.
    int64_t Calls() const { return calls_; }

protected:
    // Starts a call of the core: counts it, then lets the wrapper act at its start.
    void StartCall();
    virtual void CallStarted() = 0;

    Backend& inner_;

private:
    int64_t calls_ = 0;
};

}  // namespace keno
