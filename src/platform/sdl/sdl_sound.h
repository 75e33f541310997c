#pragma once
// The desktop's sound: the tones on an SDL audio device (48 kHz, mono), opened by the first
// tone it can play and closed after a second with nothing to play (tone_device.h); the game
// goes on in silence when there is no device to be had.
#include <SDL_audio.h>

#include <cstdint>

#include "platform/host/device_clock.h"
#include "platform/host/system_clock.h"
#include "platform/host/tone_device.h"

namespace keno {

class SdlSound {
public:
    // `volume`: 0 to 100 per cent of the wave's full level.
    SdlSound(int volume, const RunClock& clock);
    // Closes the device.
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void Play(const ToneDevice::Tone& tone);
    // Closes the device once it has had nothing to play for ToneDevice::kIdleMicros.
    void CloseIfIdle();
    // For tests: whether the device is open.
    bool DeviceOpen() const { return audio_ != 0; }

    // 512 samples (10.7 ms) a buffer.
    static constexpr int kBufferSamples = 512;

private:
    bool Open();
    void Close();
    static void AudioCallback(void* self, Uint8* stream, int len);

    const RunClock& clock_;
    bool subsystem_ = false;  // SDL's audio is up
    bool failed_ = false;     // there is no sound device to be had
    SDL_AudioDeviceID audio_ = 0;
    // Shared with the audio callback; guarded by the device lock.
    ToneDevice tones_;
    DeviceClock device_clock_;
};

}  // namespace keno
