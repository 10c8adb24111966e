#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/voice/i_voice.h"
#include "engine/voice_module/voice_player.h"

namespace zubo::audio {
class IAudio;
class IAudioEncoder;
class IVoiceRecorder;
}  // namespace zubo::audio

namespace zubo::voice {

// The voice module's one object ("IVoice_1_0"), made on first use: at most one recording into a
// file at a time, through the audio module's voice recorder, and the voice player.
class Voice final : public IVoice {
public:
    static Voice& Instance();
    Voice() = default;
    ~Voice() override;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Stops every playback and waits for its thread.
    void Prerelease() override;
    void Release() override;
    bool StartRecording(const char* file, const char* format, int32_t channels, int32_t sampleRate,
                        float amplifier) override;
    void StopRecording() override;
    bool IsRecording() override { return recorder != nullptr; }
    void Update() override;
    int32_t PlayVoice(const char* path, float volume) override;
    void StopVoice(int32_t voiceId) override { player.Stop(voiceId); }
    PlayCallback GetPlayCallback() override { return playCallback; }
    void ConvertVoiceAsync(const char*, const char*) override {}
    void WaitAllConvertTasks() override {}

    // The audio module, looked up when the module starts (null: nothing records or plays).
    void SetAudio(audio::IAudio* service) { audioService = service; }
    // The script module's trampoline, or null once the script side is gone.
    void SetPlayCallback(PlayCallback callback) { playCallback = callback; }

private:
    static void WriteToFile(const void* data, uint32_t bytes, uint32_t frameSize, void* self, audio::IAudioEncoder*);
    // The recorder, file and header buffer let go.
    void DropRecording();

    audio::IAudio* audioService = nullptr;
    audio::IVoiceRecorder* recorder = nullptr;
    std::FILE* output = nullptr;
    std::string outputName;
    bool writeFailed = false;
    std::vector<uint8_t> header;
    PlayCallback playCallback = nullptr;
    VoicePlayer player;
};

}  // namespace zubo::voice
