/*
 * Plays tones through an SDL device whose callback pulls samples from the shared tone state. Play
 * opens the device on demand and turns a tone's times into sample positions; CloseIfIdle closes it
 * again. The game's side takes the device lock while the callback may be running.
 */
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>

namespace keno {
namespace {

constexpr int kSampleRate = SquareWave::kSampleRate;
constexpr double kNominalSamplesPerMicro = kSampleRate / 1e6;
// A tone is placed this far ahead of where the device's clock puts its start, so that a tone
// started during a request (or a little after its wait returned) still begins on time: one
// buffer the device holds, one the callback may be writing.
constexpr int64_t kLeadSamples = 4 * SdlSound::kBufferSamples;

}  // namespace

SdlSound::SdlSound(int volume, const RunClock& clock)
    : clock_(clock),
      tones_(volume, ToneChain::Ends::TowardsClock, ToneDevice::Feed::Pull),
      device_clock_(kBufferSamples, kNominalSamplesPerMicro) {}

SdlSound::~SdlSound() {
    Close();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::Open() {
    // After one failure no later tone tries again, so the message is printed once.
    if (failed_) return false;
    if (!subsystem_ && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = &SdlSound::AudioCallback;
    want.userdata = this;
    if (subsystem_) audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audio_ == 0) {
        // Once: the game goes on in silence.
        std::fprintf(stderr, "keno: no sound: %s\n", SDL_GetError());
        failed_ = true;
        return false;
    }
    device_clock_.Restart();
    tones_.Opened(clock_.NowMicros());
    // SDL opens a device paused, so the clock and the tones are reset before the first callback
    // can run.
    SDL_PauseAudioDevice(audio_, 0);
    return true;
}

void SdlSound::Close() {
    // Closing comes first: once it returns the callback no longer runs, and the tones can be
    // changed without the lock.
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    tones_.Stopped();
}

void SdlSound::CloseIfIdle() {
    if (audio_ == 0) return;
    SDL_LockAudioDevice(audio_);
    const bool idle = tones_.ShouldStop(clock_.NowMicros());
    SDL_UnlockAudioDevice(audio_);
    // Outside the lock, because closing waits for the audio thread, which may itself be waiting
    // for that lock.
    if (idle) Close();
}

void SdlSound::Play(const ToneDevice::Tone& tone) {
    // A tone that is not taken does not open the device.
    if (!tones_.Takes(tone.hz) || (audio_ == 0 && !Open())) return;
    SDL_LockAudioDevice(audio_);
    auto sample_at = [this](int64_t t_us) {
        // Until the device clock has locked, the position is reckoned from now at the nominal
        // rate: a start 10,000 us ahead is 480 samples on, plus the lead of 2048.
        const double sample = device_clock_.Locked()
                                  ? device_clock_.SampleAt(t_us)
                                  : static_cast<double>(tones_.Position()) +
                                        static_cast<double>(t_us - clock_.NowMicros()) * kNominalSamplesPerMicro;
        return static_cast<int64_t>(std::llround(sample)) + kLeadSamples;
    };
    const double rate = device_clock_.Locked() ? device_clock_.Rate() : kNominalSamplesPerMicro;
    tones_.Place(tone, {sample_at(tone.start_us), sample_at(tone.end_us), tones_.Position(), rate});
    SDL_UnlockAudioDevice(audio_);
}

// Runs on SDL's audio thread, with the device lock held by SDL.
void SdlSound::AudioCallback(void* self, Uint8* stream, int len) {
    SdlSound& sound = *static_cast<SdlSound*>(self);
    const int64_t now = sound.clock_.NowMicros();
    sound.device_clock_.Request(sound.tones_.Position(), now);
    // `len` is in bytes: 1024 of them are 512 samples.
    sound.tones_.Wave().Render(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t)));
    sound.tones_.NoteSound(now);
}

}  // namespace keno
