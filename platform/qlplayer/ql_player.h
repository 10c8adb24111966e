#pragma once

// The library's player object: one thread of its own, made with the object and ended by Release, plays
// the source the last Play call named. Calls only leave requests under the player's lock and wake the
// thread; callbacks are made on the thread without that lock, so a callback may call the player again.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/qlplayer/zaviz_ozidezir.h"

namespace qlplayer {

class MediaSource;
struct Picture;

class QLPlayer final : public TAMLORN_QL::ZAvizOZIdezir {
public:
    explicit QLPlayer(TAMLORN_QL::ZAvizOZIdezirCallback* callback);

    void PlayLive(int32_t channel, const char* login) override;
    void PlayVod(const char* url) override;
    void PlayUrl(const char* url, const char* src, const char* urs, const char* gameUid, const char* deviceId,
                 const char* vbr, const char* extraInfo) override;
    void Stop() override;
    void Release() override;
    float GetVolume() override;
    void SetVolume(float volume) override;
    void Seek(float position) override;
    void Pause() override;
    void Resume() override;
    void SetVbr(const char* vbr) override;
    void Refresh() override;
    void SetLoopCount(int32_t count) override;

private:
    using Clock = std::chrono::steady_clock;
    enum class Kind { kNone, kRecorded, kStream };

    struct Source {
        Kind kind = Kind::kNone;
        std::string url;
        std::string vbr;
        // Where a Refresh picks up, in seconds.
        double from = 0.0;
    };

    // What the playing source is asked to do next; taken under the lock.
    struct Requests {
        bool seek = false;
        double seekShare = 0.0;
        bool switchVariant = false;
        std::string variant;
    };

    ~QLPlayer() = default;

    void Start(Source source);
    void Run();
    void Play(const Source& source, uint64_t generation);
    // Waits until the time or until the playing source is asked for anything; false when it was asked.
    bool WaitUntil(Clock::time_point due, uint64_t generation);
    bool Ended(uint64_t generation);
    bool OnThisPlayersThread() const;

    TAMLORN_QL::ZAvizOZIdezirCallback* const callback;
    std::mutex mutex;
    std::condition_variable wake;
    // Guarded by mutex.
    Source next;
    Requests requests;
    bool paused = false;
    bool quit = false;
    bool ownsItself = false;
    int32_t loopCount = 1;
    float volume = 1.0f;
    double position = 0.0;
    // Every Play, Stop, Refresh and Release starts a new one; the source playing under an older one ends.
    std::atomic<uint64_t> generation{0};
    std::thread thread;
};

}  // namespace qlplayer
