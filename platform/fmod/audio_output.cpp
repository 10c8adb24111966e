/*
 * Takes the mix out of a render callback, either from SDL's audio thread, from a thread that keeps
 * time without a device, or not at all. AudioOutput::Open chooses by output type and falls back
 * from SDL to the clock thread when no device opens. Both driven kinds call render on a thread
 * other than the opener's, so whatever the callback touches must be ready before Open is called
 * and must outlive the output.
 */
#include "platform/fmod/audio_output.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/fmod/system_core.h"

namespace fmodstandin {
namespace {

class SdlOutput final : public AudioOutput {
public:
    explicit SdlOutput(Render render) : render(std::move(render)) {}
    // The device closes first, which ends the calls to Fill; the two flags let a half-opened
    // output undo just the steps that succeeded.
    ~SdlOutput() override {
        if (device != 0)
            SDL_CloseAudioDevice(device);
        if (subsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        subsystem = true;
        SDL_AudioSpec wanted{};
        wanted.freq = kMixRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = kMixChannels;
        wanted.samples = kDspBlockFrames;
        wanted.callback = &SdlOutput::Fill;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No changes are allowed (the last 0), so SDL converts for the hardware and Fill can count
        // on float samples in kMixChannels channels.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device == 0)
            return false;
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    int DeviceCount() const override { return std::max(SDL_GetNumAudioDevices(0), 1); }

private:
    static void Fill(void* user, Uint8* stream, int length) {
        auto* self = static_cast<SdlOutput*>(user);
        // SDL gives the length in bytes: with two channels, 4096 bytes would be 512 frames.
        self->render(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / (sizeof(float) * kMixChannels));
    }

    Render render;
    SDL_AudioDeviceID device = 0;
    bool subsystem = false;
};

// Mixes a block every block's time on a thread of its own and drops it.
class ClockOutput final : public AudioOutput {
public:
    explicit ClockOutput(Render render) : render(std::move(render)), thread([this] { Run(); }) {}
    ~ClockOutput() override {
        {
            std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }
    int DeviceCount() const override { return 0; }

private:
    void Run() {
        std::vector<float> block(kDspBlockFrames * kMixChannels);
        const auto period = std::chrono::microseconds(1000000LL * kDspBlockFrames / kMixRate);
        auto next = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> guard(lock);
        while (!stopping) {
            // The mix runs without the lock, so the destructor can set the flag meanwhile.
            guard.unlock();
            render(block.data(), kDspBlockFrames);
            guard.lock();
            // The deadline advances by whole periods rather than from the present time, so mixing
            // time does not add up as drift.
            next += period;
            wake.wait_until(guard, next, [this] { return stopping; });
        }
    }

    Render render;
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    // Declared last, so that the lock, the condition and the flag exist before Run uses them.
    std::thread thread;
};

class NoOutput final : public AudioOutput {
public:
    int DeviceCount() const override { return 0; }
};

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open(FMOD_OUTPUTTYPE type, Render render) {
    if (type == FMOD_OUTPUTTYPE_NOSOUND_NRT || type == FMOD_OUTPUTTYPE_WAVWRITER_NRT)
        return std::make_unique<NoOutput>();
    if (type == FMOD_OUTPUTTYPE_AUTODETECT) {
        // Copied, not moved, since the clock below needs the callback when this fails.
        auto sdl = std::make_unique<SdlOutput>(render);
        if (sdl->Open())
            return sdl;
    }
    return std::make_unique<ClockOutput>(std::move(render));
}

}  // namespace fmodstandin
