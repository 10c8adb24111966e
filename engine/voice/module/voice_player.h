#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/voice/i_voice.h"

namespace zubo::audio {
class IAudio;
}

namespace zubo::voice {

// The voice messages that play, each on a thread of its own: it fetches and decodes the message
// and plays it through the audio module, queueing its states (INIT, PLAYING, STOP, END) for the
// main thread. The play table (the ids that play) and the state queue have a lock each, never
// held together. Threads are joined once they ended, and all of them at StopAll.
class VoicePlayer {
public:
    VoicePlayer() = default;
    ~VoicePlayer();
    VoicePlayer(const VoicePlayer&) = delete;
    VoicePlayer& operator=(const VoicePlayer&) = delete;

    // Main thread. The next id, from 1; the playback reports to the callback given (none when
    // null) and plays through the audio module given (nothing without one).
    int32_t Play(const std::string& path, float volume, IVoice::PlayCallback callback, audio::IAudio* audio);
    // Ends the id's wait for its sound; nothing for an id that no longer plays.
    void Stop(int32_t id);
    // Main thread: calls each queued state's callback, in the order they came, outside the lock.
    void DeliverStates();
    // Stops every playback, ends their downloads, and waits for their threads.
    void StopAll();

private:
    // What Stop and StopAll tell a playback.
    struct Playback {
        std::mutex lock;
        std::condition_variable wake;
        bool stopped = false;
    };
    struct QueuedState {
        IVoice::PlayCallback callback;
        int32_t state;
        int32_t id;
    };

    void Run(int32_t id, std::string path, float volume, IVoice::PlayCallback callback, audio::IAudio* audio,
             std::shared_ptr<Playback> playback);
    // PLAYING, then STOP when stopped before the sound's end.
    void PlaySamples(int32_t id, std::vector<int16_t>& samples, int32_t rate, float volume,
                     IVoice::PlayCallback callback, audio::IAudio* audio, Playback& playback);
    void Queue(IVoice::PlayCallback callback, int32_t state, int32_t id);
    // The thread's last step: its id leaves the table and its thread waits to be joined.
    void Finish(int32_t id);
    void JoinEnded();

    int32_t lastId = 0;
    // Set by StopAll: downloads end at once.
    std::atomic<bool> closing{false};
    std::mutex tableLock;
    std::map<int32_t, std::shared_ptr<Playback>> playing;
    std::map<int32_t, std::thread> threads;
    std::vector<int32_t> ended;
    std::mutex stateLock;
    std::vector<QueuedState> states;
};

}  // namespace zubo::voice
