#pragma once

#include <cstdint>

namespace zubo::toolkit {

// How the platform SDK's events reach the platform module: the module gives the game window one
// of these, and the client's SDK receiver finds it there.
class IChannelListener {
public:
    virtual ~IChannelListener() = default;
    virtual void OnInitFinish(int32_t code) = 0;
    virtual void OnLeaveSdk(int32_t code) = 0;
    virtual void OnLogin(int32_t code) = 0;
    virtual void OnLogout(int32_t code) = 0;
    virtual void OnRealnameVerify(int32_t code) = 0;
    virtual void OnRealExtendFunc(const char* text) = 0;
    // Null texts stand for empty ones.
    virtual void OnOrderCheck(const char* orderId, int32_t status, const char* text) = 0;
    virtual void OnPexenUpdated(bool updated) = 0;
    virtual void OnWebView(const char* first, const char* second) = 0;
    virtual void OnManagerViewClose() = 0;
    virtual bool IsInitFinished() = 0;
    virtual void OnShare(bool result) = 0;
    virtual void OnCodeScan(int32_t code, const char* text) = 0;
    virtual void OnExitApp() = 0;
    virtual void OnDownload(const char* text, bool finished) = 0;
    virtual void SetUiState(int32_t state) {}
    virtual int32_t GetUiState() { return 0; }
    virtual void OnFyrosResult(int32_t kind, const char* text) = 0;
};

}  // namespace zubo::toolkit
