#pragma once

// The callback object the player library calls from its own threads. It points back at its wrapper
// until the wrapper resets it; every call takes the callback's own mutex first, so a reset waits for a
// call under way, and a call after the reset finds no wrapper. Lock order: this mutex, then the
// wrapper's lock, then a provider's.

#include <cstdint>
#include <mutex>

#include "platform/qlplayer/zaviz_ozidezir.h"

namespace zubo::qllive {

class QLLivePlayerWin32;

class QLPlayerCallback : public TAMLORN_QL::ZAvizOZIdezirCallback {
public:
    virtual void Reset() = 0;
};

class MyQLPlayerCallback final : public QLPlayerCallback {
public:
    explicit MyQLPlayerCallback(QLLivePlayerWin32* player) : player(player) {}

    void OnVideoUpdated(int32_t width, int32_t height, const uint8_t* pixels) override;
    void OnMessage(const char* json) override;
    void OnError(int32_t code) override;
    void Reset() override;

private:
    std::mutex mutex;
    QLLivePlayerWin32* player;
};

}  // namespace zubo::qllive
