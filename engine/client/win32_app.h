#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/client/zubo_app.h"
#include "platform/win32/win32_types.h"

namespace zubo::toolkit {

// The application object of this platform: machine facts, the clipboard, the web page and
// restarting the program.
class Win32App final : public ZuboApp {
public:
    static constexpr int32_t kTypeId = 6022;
    static constexpr const char* kRestartSwitch = "--Restart";

    // A null instance takes the running module's.
    Win32App(const char* commandLine, winapi::HINSTANCE instance);

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "Win32App"; }

    std::string GetMacAddress() override;
    std::vector<std::string> GetIpInfo() override;
    bool OpenUrl(const char* address) override;
    void OpenWebPage(const char* address) override;
    void CloseWebPage() override;
    std::string GetMacAddressString() override { return std::string(); }
    std::string GetDeviceInfo() override;
    // UTF-8; invalid text leaves the clipboard as it was.
    void SetClipboardText(const char* text) override;
    bool GetClipboardText(std::string* text) override;
    // Starts the program again with "--Restart" (no shell in between) and quits this one.
    bool Restart() override;
    void Quit() override;
    float GetBatteryLevel() override { return 100.0f; }

    winapi::HINSTANCE Instance() const { return instance; }
    // The restarted program's arguments: its path and the switch.
    static std::vector<std::string> RestartArguments(const std::string& programPath);

protected:
    int32_t RunLoop() override;

private:
    winapi::HINSTANCE instance;
};

}  // namespace zubo::toolkit
