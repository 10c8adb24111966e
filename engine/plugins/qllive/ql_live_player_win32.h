#pragma once

// The live-stream player of one qllive.player script object: it drives one player of the player
// library, keeps the viewer's login and user information for it, keeps the library's latest picture in a
// frame buffer that its data providers hand to dynamic textures, and posts the events the scripts
// receive. Made and destroyed on the main thread; the library calls back on its own threads through the
// callback object, which the destructor resets before it lets the library player go.
//
// The lock guards the frame buffer and its size, the providers, position, duration, the seeking flag
// and the current variant; the library is never called with it held.

#include <cjson/cJSON.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/plugins/qllive/live_video_providers.h"
#include "engine/plugins/qllive/ql_live_player.h"

namespace TAMLORN_QL {
class ZAvizOZIdezir;
}

namespace zubo::qllive {

class MyQLPlayerCallback;

// A loop count of 0 plays this many times, in effect without end.
inline constexpr int32_t kEndlessLoopCount = 0xFFFFF;

class QLLivePlayerWin32 final : public QLLivePlayer {
public:
    QLLivePlayerWin32();
    ~QLLivePlayerWin32() override;
    QLLivePlayerWin32(const QLLivePlayerWin32&) = delete;
    QLLivePlayerWin32& operator=(const QLLivePlayerWin32&) = delete;

    void Play(const char* url) override;
    void Login(const char* src, const char* urs, const char* password) override;
    void SetUserInfo(int32_t gameUid, const char* deviceId) override;
    void SetExtraInfo(const char* extraInfo) override;
    void Stop() override;
    void SetVolume(float volume) override;
    void Refresh() override;
    void SetVbr(const char* vbr) override;
    std::shared_ptr<dyntex::IDataProvider> FetchDataProvider(int32_t providerType) override;
    void SetFreeFlow(bool flag) override {}
    bool GetFreeFlow() override { return false; }
    void PlayVod(const char* url) override;
    int32_t GetCurrentPosition() override;
    int32_t GetDuration() override;
    void Pause() override;
    void Resume() override;
    void SeekTo(int32_t milliseconds) override;
    void SetLoopCount(int32_t count) override;
    int32_t GetLoopCount() override { return loopCount; }

    int32_t InstanceId() const { return instanceId; }

    // The callback object's: a picture, a progress in milliseconds, the variant the library plays.
    // The library's threads.
    void OnVideoUpdated(int32_t width, int32_t height, const uint8_t* pixels);
    void OnPlayProgress(int32_t position, int32_t duration);
    void StoreCurrentVbr(const char* vbr);

private:
    bool EnsurePlayer();
    // The provider the pictures go through: the PBO one when there is one. Under the lock.
    ILiveVideoProvider* FedProvider();

    std::shared_ptr<MyQLPlayerCallback> callback;
    TAMLORN_QL::ZAvizOZIdezir* libraryPlayer = nullptr;
    std::shared_ptr<MyDataProviderPBO> providerPBO;
    std::shared_ptr<MyDataProviderDX9> providerDX9;
    cJSON* login = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    FrameBuffer frameBuffer;
    std::string src;
    std::string urs;
    int32_t gameUid = 0;
    std::string deviceId;
    std::string vbr;
    std::string extraInfo;
    int32_t currentPosition = 0;
    int32_t duration = 0;
    bool seeking = false;
    int32_t loopCount = 1;
    const int32_t instanceId;
    // The last size refused as beyond the largest picture, so that it is reported once.
    int32_t refusedWidth = 0;
    int32_t refusedHeight = 0;
    std::mutex lock;
};

}  // namespace zubo::qllive
