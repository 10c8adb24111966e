#include "engine/log/log_window.h"

#include <cstring>

#include "engine/log/console_command.h"
#include "engine/utils/log_front.h"

namespace zubo::common {

LogWindow& LogWindow::Instance() {
    static LogWindow window;
    return window;
}

LogWindow::LogWindow() {
    text.reserve(kTextCapacity);
    AppendText("======================= Zubo Run-time Debug Window =======================\r\n\r\n");
    AppendText("[NOTE] Use ctrl + wheel to change font size.\r\n\r\n");
}

void LogWindow::Write(int32_t channel, const char* prefix, const char* line) {
    if (!IsVisible()) {
        return;
    }
    const char* body = line != nullptr ? line : "";
    std::string added;
    if (prefix != nullptr) {
        added += prefix;
    }
    added += body;
    added += "\r\n";
    {
        ScopedLock guard(&lock);
        if (filterOn && std::strstr(body, filterText.c_str()) == nullptr) {
            return;
        }
    }
    AppendText(added);
}

int32_t LogWindow::Open() {
    visible.store(true, std::memory_order_release);
    TellShown(true);
    return 0;
}

int32_t LogWindow::Close() {
    visible.store(false, std::memory_order_release);
    TellShown(false);
    return 0;
}

void LogWindow::SetShowHook(ShowHook hook, void* context) {
    ScopedLock guard(&lock);
    showHook = hook;
    showContext = context;
}

void LogWindow::TellShown(bool shown) {
    ShowHook hook = nullptr;
    void* context = nullptr;
    {
        ScopedLock guard(&lock);
        hook = showHook;
        context = showContext;
    }
    if (hook != nullptr) {
        hook(shown, context);
    }
}

void LogWindow::SetTransferPoster(TransferPoster newPoster, void* context) {
    ScopedLock guard(&lock);
    poster = newPoster;
    posterContext = context;
}

LogWindow::Transfer LogWindow::TransferPending() {
    std::string added;
    {
        ScopedLock guard(&lock);
        added.swap(pending);
    }
    if (added.empty()) {
        return Transfer::kNothing;
    }
    if (text.size() + added.size() <= kTextCapacity) {
        text += added;
        return Transfer::kAppended;
    }
    text += added;
    text.erase(0, text.size() - kTextKeptOnOverflow);
    return Transfer::kReplaced;
}

void LogWindow::OnEnter(const char* input) {
    const std::string command(input != nullptr ? input : "", input != nullptr ? strnlen(input, kInputLimit) : 0);
    if (command.compare(0, 2, "@@") == 0) {
        std::string word = command.substr(2, kFilterLimit);
        {
            ScopedLock guard(&lock);
            filterText = word;
            filterOn = true;
        }
        AppendText("###Filter <" + word + "> Result Next########################################\r\n");
        return;
    }
    bool finishFilter = false;
    {
        ScopedLock guard(&lock);
        finishFilter = filterOn;
        filterOn = false;
    }
    if (finishFilter) {
        AppendText("###########Finish Filter########################################\r\n");
    }
    const SharedString shared(command.c_str());
    RunConsoleCommand(shared);
    history.push_back(shared);
    while (history.size() > kHistoryLimit) {
        history.pop_front();
    }
    historyIndex = static_cast<int32_t>(history.size()) - 1;
}

bool LogWindow::HistoryUp(std::string* entry) {
    if (historyIndex > 0) {
        --historyIndex;
    }
    return EntryAt(historyIndex, entry);
}

bool LogWindow::HistoryDown(std::string* entry) {
    if (historyIndex < static_cast<int32_t>(history.size()) - 1) {
        ++historyIndex;
    }
    return EntryAt(historyIndex, entry);
}

bool LogWindow::OnCtrlWheel(bool forward) {
    if (forward && fontSize <= 29) {
        fontSize += 2;
        return true;
    }
    if (!forward && fontSize >= 13) {
        fontSize -= 2;
        return true;
    }
    return false;
}

void LogWindow::OnCloseRequested() {
    if (ILog* log = GetEngineLog()) {
        log->RemoveOutput(this);
    }
    // also when the window hangs on no installed log
    Close();
}

void LogWindow::AppendText(const std::string& added) {
    TransferPoster post = nullptr;
    void* context = nullptr;
    {
        ScopedLock guard(&lock);
        const bool wasEmpty = pending.empty();
        pending += added;
        if (wasEmpty) {
            post = poster;
            context = posterContext;
        }
    }
    // one posted transfer per batch
    if (post != nullptr) {
        post(context);
    }
}

bool LogWindow::EntryAt(int32_t index, std::string* entry) const {
    if (index < 0 || index >= static_cast<int32_t>(history.size())) {
        return false;
    }
    if (entry != nullptr) {
        *entry = history[static_cast<size_t>(index)].c_str();
    }
    return true;
}

}  // namespace zubo::common
