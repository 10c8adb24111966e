#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/utils/i_base.h"

namespace zubo::toolkit {

class IAppEventListener;

// The running program as the client and the scripts see it. The operations of the
// application interface answer empty, false, 0 or -1 unless a platform gives them meaning.
class ZuboApp : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 6002;

    // The application made last; null when none lives.
    static ZuboApp* Current();

    explicit ZuboApp(const char* commandLine);
    ~ZuboApp() override;
    ZuboApp(const ZuboApp&) = delete;
    ZuboApp& operator=(const ZuboApp&) = delete;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "ZuboApp"; }

    void SetListener(std::shared_ptr<IAppEventListener> newListener) { listener = std::move(newListener); }
    const std::shared_ptr<IAppEventListener>& GetListener() const { return listener; }
    // The text as the process received it (may be null).
    const char* GetCommandLine() const { return commandLine; }
    // The command line split at single spaces, empty pieces dropped.
    const std::vector<std::string>& GetArgs() const { return args; }
    const std::string& GetProgramName() const { return programName; }
    bool IsRunning() const { return running; }

    // -1 when already running; otherwise tells the listener of the start, runs the
    // application's own message loop, tells it of the end and answers the loop's result.
    int32_t Run();

    virtual std::string GetMacAddress() { return std::string(); }
    virtual std::vector<std::string> GetIpInfo() { return {}; }
    virtual bool OpenUrl(const char* address) { return false; }
    virtual void OpenWebPage(const char* address) {}
    virtual void CloseWebPage() {}
    virtual std::string GetMacAddressString() { return std::string(); }
    virtual std::string GetDeviceInfo() { return std::string(); }
    virtual void SetClipboardText(const char* text) {}
    virtual bool GetClipboardText(std::string* text) { return false; }
    virtual bool Restart() { return false; }
    virtual void Quit() {}
    virtual float GetBatteryLevel() { return -1.0f; }

protected:
    virtual int32_t RunLoop() = 0;

    std::string programName;

private:
    bool running = false;
    std::shared_ptr<IAppEventListener> listener;
    const char* commandLine;
    std::vector<std::string> args;
};

}  // namespace zubo::toolkit
