/*
 * Plays each voice message on its own thread and passes its states back to the main thread. Play
 * registers the playback and starts Run, which fetches, decodes and plays the message, queues
 * states along the way, and ends in Finish. DeliverStates later hands those states to their
 * callbacks and joins finished threads. Threads are joined with the table lock released, because
 * Finish needs that lock to complete.
 */
#include "engine/voice/module/voice_player.h"

#include <chrono>
#include <cstdio>

#include "engine/audio/i_audio.h"
#include "engine/audio/codecs/amr_message_decoder.h"
#include "engine/utils/log_front.h"
#include "engine/voice/module/voice_message_source.h"

namespace zubo::voice {
namespace {

// The channel group the engine's other played clips use.
constexpr int32_t kChannelGroup = 2;

}  // namespace

VoicePlayer::~VoicePlayer() { StopAll(); }

int32_t VoicePlayer::Play(const std::string& path, float volume, IVoice::PlayCallback callback, audio::IAudio* audio) {
    JoinEnded();
    const int32_t id = ++lastId;
    // Shared between the table and the thread, so Stop can still use its copy after Finish has
    // erased the entry.
    auto playback = std::make_shared<Playback>();
    std::lock_guard<std::mutex> guard(tableLock);
    playing[id] = playback;
    // Under the table lock: the thread's Finish waits until its handle is in the table.
    threads[id] = std::thread(&VoicePlayer::Run, this, id, path, volume, callback, audio, std::move(playback));
    return id;
}

void VoicePlayer::Stop(int32_t id) {
    std::shared_ptr<Playback> playback;
    {
        std::lock_guard<std::mutex> guard(tableLock);
        const auto found = playing.find(id);
        if (found == playing.end())
            return;
        playback = found->second;
    }
    // The table lock is already released here, so Stop holds one lock at a time. The flag is set
    // under the playback's lock, so a wait that is just beginning cannot miss it.
    std::lock_guard<std::mutex> guard(playback->lock);
    playback->stopped = true;
    playback->wake.notify_all();
}

void VoicePlayer::StopAll() {
    std::map<int32_t, std::thread> joining;
    {
        std::lock_guard<std::mutex> guard(tableLock);
        closing = true;
        for (auto& [id, playback] : playing) {
            std::lock_guard<std::mutex> stopping(playback->lock);
            playback->stopped = true;
            playback->wake.notify_all();
        }
        // Taking the handles out lets the joins below run unlocked. A thread that finishes later
        // still adds its id to ended; JoinEnded finds no handle for it and skips it.
        joining.swap(threads);
        ended.clear();
    }
    for (auto& [id, thread] : joining)
        thread.join();
}

void VoicePlayer::JoinEnded() {
    std::vector<std::thread> joining;
    {
        std::lock_guard<std::mutex> guard(tableLock);
        for (int32_t id : ended) {
            const auto found = threads.find(id);
            if (found != threads.end()) {
                joining.push_back(std::move(found->second));
                threads.erase(found);
            }
        }
        ended.clear();
    }
    for (std::thread& thread : joining)
        thread.join();
}

void VoicePlayer::DeliverStates() {
    std::vector<QueuedState> delivered;
    {
        std::lock_guard<std::mutex> guard(stateLock);
        // Swapping empties the queue in one step. Callbacks then run unlocked and may call Play or
        // Stop, and states queued meanwhile wait for the next call.
        delivered.swap(states);
    }
    for (const QueuedState& queued : delivered)
        queued.callback(queued.state, queued.id);
    JoinEnded();
}

void VoicePlayer::Queue(IVoice::PlayCallback callback, int32_t state, int32_t id) {
    if (callback == nullptr)
        return;
    std::lock_guard<std::mutex> guard(stateLock);
    states.push_back({callback, state, id});
}

void VoicePlayer::Finish(int32_t id) {
    std::lock_guard<std::mutex> guard(tableLock);
    playing.erase(id);
    // From here JoinEnded may join this thread, so nothing that takes long may follow.
    ended.push_back(id);
}

void VoicePlayer::Run(int32_t id, std::string path, float volume, IVoice::PlayCallback callback, audio::IAudio* audio,
                      std::shared_ptr<Playback> playback) {
    // With a callback set, INIT and END are queued for every playback, even when the message
    // cannot be fetched or decoded; PLAYING and STOP depend on the sound.
    Queue(callback, kPlayStateInit, id);
    const std::string message = FetchVoiceMessage(path, ReadVoiceMessageLimits(), &closing);
    // A download StopAll ended is no failure of the message.
    if (message.empty() && !closing)
        common::LogError("Failed to open voice file %s", path.c_str());
    audio::DecodedVoice decoded =
        audio::DecodeAmrMessage(reinterpret_cast<const uint8_t*>(message.data()), message.size());
    if (!decoded.samples.empty())
        PlaySamples(id, decoded.samples, decoded.sampleRate, volume, callback, audio, *playback);
    Queue(callback, kPlayStateEnd, id);
    Finish(id);
}

void VoicePlayer::PlaySamples(int32_t id, std::vector<int16_t>& samples, int32_t rate, float volume,
                              IVoice::PlayCallback callback, audio::IAudio* audio, Playback& playback) {
    if (audio == nullptr)
        return;
    audio::RawSoundDescription description;
    description.length = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    description.sampleRate = rate;
    description.channels = 1;
    description.format = audio::RawSoundDescription::kFormatPcm16;
    std::snprintf(description.name, sizeof(description.name), "voice message %d", id);
    // The samples belong to Run, which keeps them until this method has returned and the sound is
    // released.
    audio::ISound* sound = audio->CreateSoundFromMemory(samples.data(), description, kChannelGroup);
    if (sound == nullptr)
        return;
    sound->SetVolume(volume);
    if (!sound->Play()) {
        common::LogError("Error Play Voice %s", description.name);
        sound->Release();
        return;
    }
    Queue(callback, kPlayStatePlaying, id);
    // Length is in bytes at two per mono sample, so length * 500 / rate equals samples * 1000 /
    // rate: 32000 bytes at 8000 Hz last 2000 ms. The 64-bit product avoids overflow on long
    // messages.
    const auto duration = std::chrono::milliseconds(int64_t{description.length} * 500 / rate);
    bool stopped = false;
    {
        std::unique_lock<std::mutex> waiting(playback.lock);
        // The predicate ignores spurious wakes and returns at once if the stop came before the
        // wait. False means the full duration passed.
        stopped = playback.wake.wait_for(waiting, duration, [&] { return playback.stopped; });
    }
    if (stopped)
        Queue(callback, kPlayStateStop, id);
    sound->Release();
}

}  // namespace zubo::voice
