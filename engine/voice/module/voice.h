#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/voice/i_voice.h"
#include "engine/voice/module/voice_player.h"
#include "engine/voice/recognition/recognition_queue.h"

namespace zubo::audio {
class IAudio;
class IAudioEncoder;
class IVoiceRecorder;
}  // namespace zubo::audio

namespace zubo::common {
class IEvent;
}

namespace zubo::voice {

class BaseVoiceRecognizer;
class RecognizeAsyncData;

// The voice module's one object ("IVoice_1_0"), made on first use: at most one recording into a
// file at a time, through the audio module's voice recorder, the voice player, and one recognizer
// per kind with the recognitions that run on the asynchronous loader.
class Voice final : public IVoice {
public:
    static Voice& Instance();
    Voice() = default;
    ~Voice() override;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    IVoiceRecognizer* GetRecognizer(const char* kind) override;
    // Stops every playback and waits for its thread.
    void Prerelease() override;
    // Takes the recognitions off the loader, waits for those that run, and deletes the recognizers.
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
    // Posts the recognition's event (made by the caller) to the game and queues the recognition on
    // the loader; its request id, or -1 when there is no game or loader to take them.
    int32_t QueueRecognition(RecognizeAsyncData* data,
                             const std::function<common::IEvent*(RecognizeAsyncData*)>& makeEvent);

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
    std::map<std::string, std::unique_ptr<BaseVoiceRecognizer>> recognizers;
    RecognitionQueue recognitions;
};

}  // namespace zubo::voice
