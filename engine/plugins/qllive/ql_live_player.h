#pragma once

// A player of the live-streaming service's channels, stream addresses and recorded videos, as the
// script type qllive.player drives it. Main thread.

#include <cstdint>
#include <memory>

namespace zubo::dyntex {
class IDataProvider;
}

namespace zubo::qllive {

class QLLivePlayer {
public:
    virtual ~QLLivePlayer() = default;
    // A channel number, or an address (anything with "://").
    virtual void Play(const char* url) = 0;
    virtual void Login(const char* src, const char* urs, const char* password) = 0;
    virtual void SetUserInfo(int32_t gameUid, const char* deviceId) = 0;
    virtual void SetExtraInfo(const char* extraInfo) = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void Refresh() = 0;
    virtual void SetVbr(const char* vbr) = 0;
    // Type 0 (the GL pixel-buffer path) or 3 (Direct3D 9); empty before the first picture.
    virtual std::shared_ptr<dyntex::IDataProvider> FetchDataProvider(int32_t providerType) = 0;
    virtual void SetFreeFlow(bool flag) = 0;
    virtual bool GetFreeFlow() = 0;
    virtual void PlayVod(const char* url) = 0;
    // Milliseconds.
    virtual int32_t GetCurrentPosition() = 0;
    virtual int32_t GetDuration() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void SeekTo(int32_t milliseconds) = 0;
    virtual void SetLoopCount(int32_t count) = 0;
    virtual int32_t GetLoopCount() = 0;
};

}  // namespace zubo::qllive
