#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/utils/critical_section.h"
#include "engine/utils/i_log_output.h"
#include "engine/utils/shared_string.h"

namespace zubo::common {

// The run-time debug window's state: the text it shows, the lines waiting to be moved
// there, the filter, the command history and the font size. The window layer draws it,
// feeds it keys and runs each posted transfer on the window's thread.
class LogWindow final : public ILogOutput {
public:
    static constexpr size_t kTextCapacity = 65536;
    static constexpr size_t kTextKeptOnOverflow = 32768;
    static constexpr size_t kHistoryLimit = 49;
    static constexpr size_t kInputLimit = 2000;
    static constexpr size_t kFilterLimit = 254;
    static constexpr int32_t kDefaultFontSize = 12;

    enum class Transfer { kNothing, kAppended, kReplaced };

    // Asked to post one transfer to the window's thread when text starts waiting.
    using TransferPoster = void (*)(void* context);
    // Told when the window is to show or hide; never waits for the window's thread.
    using ShowHook = void (*)(bool shown, void* context);

    static LogWindow& Instance();

    LogWindow();
    LogWindow(const LogWindow&) = delete;
    LogWindow& operator=(const LogWindow&) = delete;

    // Collects the line while the window is shown and the filter (if on) matches.
    void Write(int32_t channel, const char* prefix, const char* text) override;
    void SetOption(const char* name, const char* value) override {}
    // Shows the window.
    int32_t Open() override;
    // Hides the window.
    int32_t Close() override;
    void Update() override {}
    const char* GetPath() override { return nullptr; }

    void SetTransferPoster(TransferPoster poster, void* context);
    void SetShowHook(ShowHook hook, void* context);
    // On the window's thread: moves the waiting text into the shown text, appending, or
    // when that would pass 65,536 characters keeping only the last 32,768.
    Transfer TransferPending();
    // The shown text; read on the window's thread.
    const std::string& Text() const { return text; }
    bool IsVisible() const { return visible.load(std::memory_order_acquire); }

    // Enter in the input line: "@@word" filters the lines by word; anything else ends a
    // filter and goes to the console-command entry and the history.
    void OnEnter(const char* input);
    // Up and down arrows: the history entry to show, false when there is none.
    bool HistoryUp(std::string* entry);
    bool HistoryDown(std::string* entry);
    size_t HistorySize() const { return history.size(); }
    // Ctrl + wheel: two points per step, kept between 12 and 30; true when it changed.
    bool OnCtrlWheel(bool forward);
    int32_t FontSize() const { return fontSize; }
    // The window's close box: detaches the window from the engine log, which hides it.
    void OnCloseRequested();

private:
    void AppendText(const std::string& added);
    void TellShown(bool shown);
    bool EntryAt(int32_t index, std::string* entry) const;

    std::atomic<bool> visible{false};
    // Changed on the window's thread, read where the window is shown.
    std::atomic<int32_t> fontSize{kDefaultFontSize};
    std::string text;
    // Guards pending, the poster and the filter against writers on other threads.
    CriticalSection lock;
    std::string pending;
    TransferPoster poster = nullptr;
    void* posterContext = nullptr;
    ShowHook showHook = nullptr;
    void* showContext = nullptr;
    bool filterOn = false;
    std::string filterText;
    std::deque<SharedString> history;
    int32_t historyIndex = -1;
};

}  // namespace zubo::common
