/*
 * Implements the application's desktop services on top of the Win32-style platform calls: device
 * facts, web pages, the clipboard, restarting and the main loop. RunLoop drives the program: it
 * dispatches waiting messages, then gives each window with updates enabled one OnUpdate. Quit only
 * posts a message, so the loop ends when it reads that message, and Restart relies on this after
 * launching the new process. The clipboard methods share ConvertAll, which accepts a text only if
 * all of it converts.
 */
#include "engine/client/win32_app.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "engine/client/interface/i_window_listeners.h"
#include "engine/client/mac_address_cache.h"
#include "engine/client/network_adapters.h"
#include "engine/client/win32_web_browser.h"
#include "engine/client/win32_window.h"
#include "engine/log/debug_output.h"
#include "engine/utils/encoding_converter.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"
#include "engine/utils/system_info.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_system.h"

namespace zubo::toolkit {

namespace {

constexpr size_t kProgramPathLimit = 260;

// A conversion that must take the whole text; false otherwise.
bool ConvertAll(int from, int to, const char* input, size_t bytes, size_t room, std::string* output) {
    const std::shared_ptr<foundation::EncodingConverter> converter = foundation::EncodingConverter::Create(from, to);
    if (converter == nullptr) {
        return false;
    }
    // The room is a hard limit in bytes on the output, so callers must allow for the worst growth
    // of their conversion.
    std::string buffer(room, '\0');
    foundation::ConversionResult result{};
    const size_t written = converter->Convert(input, bytes, buffer.data(), buffer.size(), result);
    if (result.code != foundation::ConversionResult::kSuccess) {
        return false;
    }
    buffer.resize(written);
    // A null output makes this a pure check of whether the bytes are valid in the source encoding.
    if (output != nullptr) {
        *output = std::move(buffer);
    }
    return true;
}

// Cuts at the first zero byte, since a clipboard block holds a terminator and may be larger than
// its text.
std::string WithoutTrailingZeros(std::string text) {
    const size_t end = text.find('\0');
    if (end != std::string::npos) {
        text.resize(end);
    }
    return text;
}

}  // namespace

Win32App::Win32App(const char* commandLine, winapi::HINSTANCE instance)
    : ZuboApp(commandLine), instance(instance != nullptr ? instance : winapi::GetModuleHandleA(nullptr)) {
    programName = common::GetFileName(common::GetProgramFilePath().substr(0, kProgramPathLimit));
}

void* Win32App::QueryType(int32_t typeId) { return typeId == kTypeId ? this : ZuboApp::QueryType(typeId); }

std::string Win32App::GetMacAddress() { return MacAddressCache::Instance().Get(); }

std::vector<std::string> Win32App::GetIpInfo() { return SelectIpInfo(ReadNetworkAdapters()); }

bool Win32App::OpenUrl(const char* address) {
    // The opener would take such an address for one of its options, and xdg-open has no "--" to stop that.
    if (address != nullptr && address[0] == '-') {
        common::LogWarning("OpenUrl: refused \"%s\": an address may not start with '-'", address);
        return false;
    }
    // The result of the launch is not looked at: true means that the address was handed over, not
    // that a page opened.
    winapi::ShellExecuteA(nullptr, "open", address, nullptr, nullptr, winapi::SW_SHOWNORMAL);
    return true;
}

void Win32App::OpenWebPage(const char* address) {
    Win32WebBrowser& browser = Win32WebBrowser::Instance();
    // The browser takes the first bound window as its parent, and only while it has none, so a
    // parent set earlier is kept.
    if (browser.Parent() == nullptr) {
        const std::vector<winapi::HWND> windows = Win32Window::BoundHandles();
        if (!windows.empty()) {
            browser.SetParent(windows.front());
        }
    }
    browser.Open(address != nullptr ? address : "");
}

void Win32App::CloseWebPage() { Win32WebBrowser::Instance().Close(); }

std::string Win32App::GetDeviceInfo() {
    const std::string mac = GetMacAddress();
    // The map orders the facts by key, so the text starts with device_manufacturer and isp comes
    // before mac_addr, whatever the order here.
    const std::map<std::string, std::string> facts = {{"device_manufacturer", "pc"},
                                                      {"device_model", common::GetDeviceModel()},
                                                      {"mac_addr", mac},
                                                      {"udid", mac},
                                                      {"os_name", "windows"},
                                                      {"os_ver", "1.0"},
                                                      {"isp", ""}};
    std::string text;
    for (const auto& fact : facts) {
        std::string value = fact.second;
        for (char& c : value) {
            // Commas separate the facts, so one inside a value would split it: "A,1" becomes
            // "A_1".
            if (c == ',') {
                c = '_';
            }
        }
        text += "," + fact.first + "=" + value;
    }
    // Each fact was added with a comma before it; this drops the first one. The list is never
    // empty, so there is always a character to skip.
    return text.substr(1);
}

void Win32App::SetClipboardText(const char* text) {
    const std::string utf8 = text != nullptr ? text : "";
    std::string utf16;
    // One UTF-8 byte yields at most two bytes of UTF-16, so "ab" needs 4 of its 5 bytes of room.
    // Text that does not convert returns before the clipboard is opened and leaves its old content
    // in place.
    if (!utf8.empty() && !ConvertAll(foundation::kEncodingUtf8, foundation::kEncodingUcs2Le, utf8.data(), utf8.size(),
                                     2 * utf8.size() + 1, &utf16)) {
        return;
    }
    if (winapi::OpenClipboard(nullptr) == 0) {
        return;
    }
    // Emptying comes before SetClipboardData, and a null or empty text still goes on to store an
    // empty string.
    winapi::EmptyClipboard();
    // The extra two bytes hold the wide terminator that CF_UNICODETEXT requires.
    winapi::HGLOBAL block = winapi::GlobalAlloc(winapi::GMEM_MOVEABLE, utf16.size() + sizeof(winapi::WCHAR));
    if (block != nullptr) {
        void* bytes = winapi::GlobalLock(block);
        std::memcpy(bytes, utf16.data(), utf16.size());
        std::memset(static_cast<char*>(bytes) + utf16.size(), 0, sizeof(winapi::WCHAR));
        winapi::GlobalUnlock(block);
        // The system owns the block once it accepts it, so it is not freed here.
        winapi::SetClipboardData(winapi::CF_UNICODETEXT, block);
    }
    winapi::CloseClipboard();
}

// Tries GBK first, then UTF-8, then a list of other encodings, and the first that converts the
// whole block wins. The order matters because the same bytes can be valid in several encodings. On
// failure the caller's text stays as it was.
bool Win32App::GetClipboardText(std::string* text) {
    bool converted = false;
    if (winapi::IsClipboardFormatAvailable(winapi::CF_TEXT) != 0 && winapi::OpenClipboard(nullptr) != 0) {
        const winapi::HGLOBAL block = winapi::GetClipboardData(winapi::CF_TEXT);
        const char* bytes = static_cast<const char*>(winapi::GlobalLock(block));
        const size_t size = winapi::GlobalSize(block);
        if (bytes != nullptr) {
            std::string result;
            const size_t room = 6 * size;
            if (ConvertAll(foundation::kEncodingGbk, foundation::kEncodingUtf8, bytes, size, room, &result)) {
                converted = true;
            } else if (ConvertAll(foundation::kEncodingUtf8, foundation::kEncodingUcs2Le, bytes, size, room, nullptr)) {
                // The bytes have just proved to be valid UTF-8, so they are taken as they are; the
                // UCS-2 output was not needed.
                result.assign(bytes, size);
                common::LogInfo("[keyboard] success.");
                converted = true;
            } else {
                for (int from : {foundation::kEncodingUcs2Le, foundation::kEncodingEucCn, foundation::kEncodingCp936,
                                 foundation::kEncodingAscii}) {
                    if (ConvertAll(from, foundation::kEncodingUtf8, bytes, size, room, &result)) {
                        converted = true;
                        break;
                    }
                }
            }
            // A null text is allowed and only asks whether the clipboard holds text that can be
            // read.
            if (converted && text != nullptr) {
                *text = WithoutTrailingZeros(result);
            }
            winapi::GlobalUnlock(block);
        }
        winapi::CloseClipboard();
    }
    if (!converted) {
        char line[64];
        std::snprintf(line, sizeof(line), "GetClipBoardText: Error Code %d", errno);
        common::OutputDebugText(line);
    }
    return converted;
}

std::vector<std::string> Win32App::RestartArguments(const std::string& programPath) {
    return {common::ToSystemPath(programPath), kRestartSwitch};
}

bool Win32App::Restart() {
    // The whole path: a path cut at the old 260-character limit would start another program.
    const std::string program = common::GetProgramFilePath();
    // The new process is launched before this one quits, so a failed launch leaves the running
    // program untouched.
    if (program.empty() || !winapi::LaunchDetachedProcess(RestartArguments(program))) {
        return false;
    }
    Quit();
    return true;
}

// The 0 becomes the message's wParam, which RunLoop returns as the exit code.
void Win32App::Quit() { winapi::PostQuitMessage(0); }

int32_t Win32App::RunLoop() {
    for (;;) {
        winapi::MSG message{};
        // Empties the whole queue before any update, so input that has arrived is handled before
        // the next frame.
        while (winapi::PeekMessageA(&message, nullptr, 0, 0, winapi::PM_REMOVE) != 0) {
            if (message.message == winapi::WM_QUIT) {
                // Leaves at once: messages still queued behind WM_QUIT are not dispatched and no
                // further update runs.
                return static_cast<int32_t>(message.wParam);
            }
            winapi::TranslateMessage(&message);
            winapi::DispatchMessageA(&message);
        }
        bool updated = false;
        for (const winapi::HWND handle : Win32Window::BoundHandles()) {
            Win32Window* window = Win32Window::FromHandle(handle);
            // An earlier OnUpdate in this round may have closed a window, so a handle without one
            // is skipped, as is a window without a listener.
            if (window != nullptr && window->IsUpdateEnabled() && window->GetWindowListener() != nullptr) {
                window->GetWindowListener()->OnUpdate(window);
                updated = true;
            }
        }
        if (!updated) {
            // With nothing to update, the thread sleeps until a message arrives instead of
            // spinning. While a window is updating, the loop does not wait here.
            winapi::WaitMessage();
        }
    }
}

}  // namespace zubo::toolkit
