/*
 * Records voice into a file, starts and stops voice playbacks, and hands out recognizers and
 * queues their work, all through one shared object. A recording runs from StartRecording, which
 * reserves room for the header, through Update calls that drive the recorder while encoded data
 * arrives in WriteToFile, to StopRecording, which fills in the header and closes the file. The
 * recorder pointer doubles as the recording flag. Playback states gathered on the player's threads
 * reach their callbacks through Update.
 */
#include "engine/voice/module/voice.h"

#include "engine/audio/i_audio.h"
#include "engine/audio/i_audio_encoder.h"
#include "engine/audio/i_voice_recorder.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_event.h"
#include "engine/game/i_game.h"
#include "engine/utils/log_front.h"
#include "engine/voice/recognition/recognize_async_data.h"
#include "engine/voice/recognition/speech_services.h"

namespace zubo::voice {

Voice& Voice::Instance() {
    static Voice voice;
    return voice;
}

Voice::~Voice() {
    DropRecording();
    Release();
}

void Voice::Prerelease() { player.StopAll(); }

// Recognizers must outlive the recognitions: queued ones are cancelled, running ones told to stop
// and waited for, and only then is the map cleared. Pointers handed out by GetRecognizer dangle
// afterwards.
void Voice::Release() {
    player.StopAll();
    recognitions.CancelAll();
    for (auto& [kind, recognizer] : recognizers)
        recognizer->StopRequests();
    recognitions.WaitAll();
    recognizers.clear();
}

IVoiceRecognizer* Voice::GetRecognizer(const char* kind) {
    if (kind == nullptr)
        return nullptr;
    const auto found = recognizers.find(kind);
    if (found != recognizers.end())
        return found->second.get();
    std::unique_ptr<BaseVoiceRecognizer> made = MakeVoiceRecognizer(kind);
    // The plain pointer is taken before the move empties made. A kind the factory does not know
    // gives null and is not stored, so the next call asks the factory again.
    IVoiceRecognizer* recognizer = made.get();
    if (made != nullptr)
        recognizers.emplace(kind, std::move(made));
    return recognizer;
}

int32_t Voice::QueueRecognition(RecognizeAsyncData* data,
                                const std::function<common::IEvent*(RecognizeAsyncData*)>& makeEvent) {
    auto* game = GetEngineInterface<game::IGame>(EngineInterface::kGame);
    if (game == nullptr || GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader) == nullptr)
        return -1;
    game->PostEvent(makeEvent(data));
    recognitions.Queue(data);
    return data->Result().id;
}

void Voice::WriteToFile(const void* data, uint32_t bytes, uint32_t, void* self, audio::IAudioEncoder*) {
    auto* voice = static_cast<Voice*>(self);
    if (voice->output == nullptr || bytes == 0)
        return;
    // One message per recording: writeFailed mutes later failures, the one at fclose included.
    if (std::fwrite(data, 1, bytes, voice->output) != bytes && !voice->writeFailed) {
        voice->writeFailed = true;
        common::LogError("Failed to write voice file %s", voice->outputName.c_str());
    }
}

bool Voice::StartRecording(const char* file, const char* format, int32_t channels, int32_t sampleRate,
                           float amplifier) {
    if (recorder != nullptr || file == nullptr)
        return false;
    output = std::fopen(file, "wb");
    if (output == nullptr)
        return false;
    outputName = file;
    writeFailed = false;
    recorder = audioService != nullptr ? audioService->CreateVoiceRecorder() : nullptr;
    if (recorder == nullptr || !recorder->Init(channels, sampleRate, format)) {
        DropRecording();
        return false;
    }
    recorder->SetGain(amplifier);
    audio::IAudioEncoder* encoder = recorder->GetEncoder();
    // The header's place; StopRecording writes it once the data's length is known.
    header.assign(encoder->GetHeaderSize(), 0);
    std::fwrite(header.data(), 1, header.size(), output);
    // The callback is set after the placeholder is written and before Start, so encoded data lands
    // directly behind the header.
    encoder->SetUserData(this);
    encoder->SetCallback(&Voice::WriteToFile);
    if (!recorder->Start()) {
        DropRecording();
        return false;
    }
    return true;
}

void Voice::StopRecording() {
    if (recorder == nullptr)
        return;
    // What was captured since the last frame's update goes in too.
    recorder->Update();
    audio::IAudioEncoder* encoder = recorder->GetEncoder();
    if (output != nullptr && encoder != nullptr) {
        const long end = std::ftell(output);
        // With a 44-byte header and the end at 32044, dataBytes is 32000. A failed ftell returns
        // -1 and gives 0.
        const long dataBytes = end > static_cast<long>(header.size()) ? end - static_cast<long>(header.size()) : 0;
        encoder->WriteHeader(header.data(), static_cast<uint32_t>(dataBytes));
        std::fseek(output, 0, SEEK_SET);
        std::fwrite(header.data(), 1, header.size(), output);
    }
    DropRecording();
}

void Voice::DropRecording() {
    if (output != nullptr && std::fclose(output) != 0 && !writeFailed)
        common::LogError("Failed to write voice file %s", outputName.c_str());
    // Cleared before the recorder stops, so data that still reaches WriteToFile during Stop is
    // dropped instead of going to a closed file.
    output = nullptr;
    header.clear();
    if (recorder != nullptr) {
        recorder->Stop();
        recorder->Release();
    }
    recorder = nullptr;
}

void Voice::Update() {
    if (recorder != nullptr)
        recorder->Update();
    player.DeliverStates();
}

// A null path becomes an empty one, which fetches nothing; the caller still gets an id, and INIT
// and END are queued if a callback is set.
int32_t Voice::PlayVoice(const char* path, float volume) {
    return player.Play(path != nullptr ? path : "", volume, playCallback, audioService);
}

}  // namespace zubo::voice
