// A player library that plays nothing: it writes every call into its journal and lets the test call the
// callback object as the library's threads would.
#include "tests/support/fake_qlplayer/fake_qlplayer.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/qlplayer/zaviz_ozidezir.h"

namespace {

// Guards the callback pointer, the three switches and the writes to the journal. It is not
// recursive, so a function must not call Note while holding it.
std::mutex g_mutex;
std::vector<std::string> g_journal;
TAMLORN_QL::ZAvizOZIdezirCallback* g_lastCallback = nullptr;
bool g_progressInSeek = false;
bool g_refuse = false;
bool g_callbackInStop = false;

void Note(const std::string& entry) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_journal.push_back(entry);
}

std::string Text(const char* text) { return text != nullptr ? text : "null"; }

class FakePlayer final : public TAMLORN_QL::ZAvizOZIdezir {
public:
    explicit FakePlayer(TAMLORN_QL::ZAvizOZIdezirCallback* callback) : callback(callback) {}

    void PlayLive(int32_t channel, const char* login) override {
        Note("PlayLive " + std::to_string(channel) + " " + Text(login));
    }
    void PlayVod(const char* url) override { Note("PlayVod " + Text(url)); }
    void PlayUrl(const char* url, const char* src, const char* urs, const char* gameUid, const char* deviceId,
                 const char* vbr, const char* extraInfo) override {
        Note("PlayUrl " + Text(url) + "|" + Text(src) + "|" + Text(urs) + "|" + Text(gameUid) + "|" + Text(deviceId) +
             "|" + Text(vbr) + "|" + Text(extraInfo));
    }
    void Stop() override {
        Note("Stop");
        bool call = false;
        {
            // The switch is copied under the lock and the lock released before the callback runs:
            // a callback that calls the player again reaches Note, which would deadlock on a mutex
            // still held here.
            std::lock_guard<std::mutex> guard(g_mutex);
            call = g_callbackInStop;
        }
        if (call) {
            // Four bytes for each of the 2x2 pixels, all zero. The array is gone once this block
            // ends, so the callback has to copy what it keeps.
            const uint8_t pixels[16] = {};
            callback->OnVideoUpdated(2, 2, pixels);
            callback->OnMessage("{\"type\":\"onPlayProgress\",\"curTime\":1,\"wholeTime\":2}");
            callback->OnError(3);
        }
    }
    void Release() override {
        // Comes before the guard because Note takes the same mutex.
        Note("Release");
        std::lock_guard<std::mutex> guard(g_mutex);
        // Releasing an older player leaves the newer one's callback in place, unless both were
        // made with the same callback object.
        if (g_lastCallback == callback) {
            g_lastCallback = nullptr;
        }
        // The guard still unlocks after this, which is fine as the mutex is a global and not part
        // of the deleted object. Nothing may touch a member from here on.
        delete this;
    }
    // Answers the last volume set, 1 at first, and unlike SetVolume leaves no journal entry.
    float GetVolume() override { return volume; }
    void SetVolume(float newVolume) override {
        volume = newVolume;
        Note("SetVolume " + std::to_string(newVolume));
    }
    void Seek(float position) override {
        char text[32];
        std::snprintf(text, sizeof(text), "Seek %.6g", position);
        Note(text);
        bool report = false;
        {
            std::lock_guard<std::mutex> guard(g_mutex);
            report = g_progressInSeek;
        }
        if (report) {
            // The position is a fraction of a whole time of 10: Seek(0.5) reports curTime 5. The
            // buffer can be reused since Note has already stored its own copy.
            std::snprintf(text, sizeof(text), "%.6g", position * 10.0);
            callback->OnMessage(
                (std::string("{\"type\":\"onPlayProgress\",\"curTime\":") + text + ",\"wholeTime\":10}").c_str());
        }
    }
    void Pause() override { Note("Pause"); }
    void Resume() override { Note("Resume"); }
    void SetVbr(const char* vbr) override { Note("SetVbr " + Text(vbr)); }
    void Refresh() override { Note("Refresh"); }
    void SetLoopCount(int32_t count) override { Note("SetLoopCount " + std::to_string(count)); }

private:
    // Private, so that a player can be ended only through Release.
    ~FakePlayer() = default;

    TAMLORN_QL::ZAvizOZIdezirCallback* callback;
    float volume = 1.0f;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TAMLORN_QL::ZAvizOZIdezir* CreateZAvizOZIdezir(
    TAMLORN_QL::ZAvizOZIdezirCallback* callback) {
    Note("CreateZAvizOZIdezir");
    std::lock_guard<std::mutex> guard(g_mutex);
    // A refused creation is still journalled, and leaves the last callback as it was.
    if (g_refuse) {
        return nullptr;
    }
    g_lastCallback = callback;
    return new FakePlayer(callback);
}

// Hands out the vector itself without the lock, so it is to be read while no other thread is
// calling a player.
extern "C" __attribute__((visibility("default"))) std::vector<std::string>* FakeQLPlayerJournal() { return &g_journal; }

extern "C" __attribute__((visibility("default"))) TAMLORN_QL::ZAvizOZIdezirCallback* FakeQLPlayerCallback() {
    std::lock_guard<std::mutex> guard(g_mutex);
    // The lock ends with this return, so the test calls the callback without holding it. Null
    // before the first player and after the last one made is released.
    return g_lastCallback;
}

extern "C" __attribute__((visibility("default"))) void FakeQLPlayerProgressInSeek(bool on) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_progressInSeek = on;
}

extern "C" __attribute__((visibility("default"))) void FakeQLPlayerCallbackInStop(bool on) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_callbackInStop = on;
}

extern "C" __attribute__((visibility("default"))) void FakeQLPlayerRefuse(bool on) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_refuse = on;
}
