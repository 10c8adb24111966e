#include "engine/client/log_window_view.h"

#include <string>

#include "engine/log/log_window.h"
#include "platform/gtk/gtk_thread.h"
#include "platform/gtk/log_text_window.h"

namespace zubo::client {

namespace {

constexpr const char* kTitle = "Run-time Debug";

// On the GTK thread, the window's thread: the waiting text moves into the shown text and the view.
void Transfer() {
    common::LogWindow& window = common::LogWindow::Instance();
    const size_t before = window.Text().size();
    switch (window.TransferPending()) {
        case common::LogWindow::Transfer::kNothing:
            break;
        case common::LogWindow::Transfer::kAppended:
            gtkhost::AddLogText(window.Text().substr(before), false);
            break;
        case common::LogWindow::Transfer::kReplaced:
            gtkhost::AddLogText(window.Text(), true);
            break;
    }
}

void PostTransfer(void*) {
    // Before the window first shows no GTK thread runs: the text waits for the first transfer.
    if (gtkhost::IsRunning()) {
        gtkhost::Post(&Transfer);
    }
}

void Shown(bool shown, void*) {
    if (!shown) {
        if (gtkhost::IsRunning()) {
            gtkhost::HideLogTextWindow();
        }
        return;
    }
    common::LogWindow& window = common::LogWindow::Instance();
    gtkhost::LogTextWindowHandlers handlers;
    handlers.enter = [](const std::string& text) { common::LogWindow::Instance().OnEnter(text.c_str()); };
    handlers.history = [](bool up, std::string* entry) {
        common::LogWindow& log = common::LogWindow::Instance();
        return up ? log.HistoryUp(entry) : log.HistoryDown(entry);
    };
    handlers.ctrlWheel = [](bool forward) {
        common::LogWindow& log = common::LogWindow::Instance();
        return log.OnCtrlWheel(forward) ? log.FontSize() : 0;
    };
    handlers.closeRequested = [] { common::LogWindow::Instance().OnCloseRequested(); };
    if (gtkhost::ShowLogTextWindow(kTitle, window.FontSize(), std::move(handlers))) {
        // What waited before the thread ran, and the window's own first lines.
        gtkhost::Post(&Transfer);
    }
}

}  // namespace

void InstallLogWindowView() {
    common::LogWindow& window = common::LogWindow::Instance();
    window.SetTransferPoster(&PostTransfer, nullptr);
    window.SetShowHook(&Shown, nullptr);
}

}  // namespace zubo::client
