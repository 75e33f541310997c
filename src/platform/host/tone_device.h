#pragma once
// A sound device's share of the tones, whichever backend's device it is: the square wave, the
// run of tones on the device's timeline, and the device's rules.
// - The alert of Beep is a tone of its own pitch and length.
// - A tone above hearing, or any tone at volume 0, is never played (the game's 30000 Hz tones
//   only pace it): on a running device it takes its place in the run of tones and keeps the
//   run going; a stopped device does not start for it.
// - A device with nothing to play for a second is stopped (closed or paused), so that a game
//   waiting in a menu costs no wake-ups; the next tone it can play starts it again.
#include <cstdint>

#include "platform/host/square_wave.h"
#include "platform/host/tone_chain.h"

namespace keno {

class ToneDevice {
public:
    // Tones above this are not played; they still take their time.
    static constexpr int kMaxAudibleHz = 20'000;
    // The pitch of the alert sound of Beep.
    static constexpr int kAlertHz = 800;
    // How long a device has nothing to play before it is stopped.
    static constexpr int64_t kIdleMicros = 1'000'000;

    // How the device takes the wave. Pull: it asks for each buffer in turn as it plays, so
    // every sample is rendered, silence too. Push: the backend hands it blocks ahead of its
    // clock, each placed at its frame, so the silence before a tone is never rendered: while
    // the wave is idle its timeline moves on to the next tone's start.
    enum class Feed { Pull, Push };

    struct Tone {
        int hz;
        int64_t start_us, end_us;  // on the game's clock
        bool operator==(const Tone&) const = default;
    };
    // The alert sound of Beep, from start_us.
    static Tone Alert(int64_t start_us);

    // `volume`: 0 to 100 per cent of the wave's full peak. The device starts stopped.
    ToneDevice(int volume, ToneChain::Ends ends, Feed feed);

    bool Audible(int hz) const { return hz <= kMaxAudibleHz && volume_ > 0; }
    // Whether the device takes the tone: a running one takes every tone, a stopped one only a
    // tone it can play, which is to start it.
    bool Takes(int hz) const { return running_ || Audible(hz); }

    // The device started at now_us: opened afresh (its clock starts again, so the next tone
    // starts a run of its own) or resumed (its clock goes on from where it stood).
    void Opened(int64_t now_us);
    void Resumed(int64_t now_us);
    // The device was closed or paused.
    void Stopped() { running_ = false; }
    bool Running() const { return running_; }

    // Places a tone the device takes on its timeline (`device`: where its clock puts the tone)
    // and queues it on the wave when it can be heard.
    ToneChain::Placed Place(const Tone& tone, const ToneChain::Device& device);

    // The wave, for the device's buffers; it renders the device's samples from Position().
    SquareWave& Wave() { return wave_; }
    const ToneChain& Chain() const { return chain_; }
    // The device's sample of the wave's sample 0, and the device's next sample to render.
    int64_t Offset() const { return offset_; }
    int64_t Position() const { return wave_.Position() + offset_; }

    // Nothing queued, and the last sound has died away.
    bool Idle() const { return wave_.Idle(); }
    // The device is being given the wave at now_us: unless the wave is idle, it has sound then.
    void NoteSound(int64_t now_us);
    // When an idle device is to stop: kIdleMicros after it last had sound (or started).
    int64_t StopAt() const { return last_sound_us_ + kIdleMicros; }
    // A running device that is idle and has been so long enough.
    bool ShouldStop(int64_t now_us) const { return running_ && Idle() && now_us >= StopAt(); }

private:
    int volume_;
    Feed feed_;
    SquareWave wave_;
    ToneChain chain_;
    int64_t offset_ = 0;
    int64_t last_sound_us_ = 0;
    bool running_ = false;
};

}  // namespace keno
