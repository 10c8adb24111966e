/*
 * Plays modal dialogs from a second thread while the thread under test is blocked inside them.
 * DialogPlayer finds the window by process and title, hands it to a callback, and asks the window
 * to close if the callback reports failure. InputDialogPlayer builds on it with a callback that
 * records what the dialog shows, types through xdotool and ends the dialog by key. Finish joins
 * the thread, after which the recorded results can be read.
 */
#include "tests/support/dialog_player/dialog_player.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <utility>

#include "platform/gtk/template_dialog.h"

namespace zubo::testing {

namespace {

// The keysyms of the text's letters beyond ASCII ("U00E9" for é).
std::set<std::string> KeysymsOutsideTheMap(const std::string& text) {
    std::set<std::string> keysyms;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length > 1) {
            // The mask drops the lead byte's length bits, and each following byte adds six more.
            // For é (C3 A9), 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9, giving "U00E9".
            unsigned code = lead & (0xFF >> (length + 1));
            for (size_t k = 1; k < length && i + k < text.size(); ++k) {
                code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
            }
            char name[16];
            std::snprintf(name, sizeof(name), "U%04X", code);
            keysyms.insert(name);
        }
        i += length;
    }
    return keysyms;
}

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

bool DialogDisplayReady() {
    if (!AcquireDisplay()) {
        return false;
    }
    static WindowManager manager;
    return manager.Runs();
}

DialogPlayer::DialogPlayer(std::string title, std::function<bool(unsigned long window)> play)
    : player([this, title = std::move(title), play = std::move(play)] {
          // Other programs' dialogs may share the title: only this process's is played.
          window = FindWindowOfProcess(static_cast<long>(getpid()), title);
          // When no window was found, neither the callback nor the close request runs.
          if (window != 0 && !play(window)) {
              SendCloseRequest(window);
          }
      }) {}

DialogPlayer::~DialogPlayer() { Finish(); }

void DialogPlayer::Finish() {
    if (player.joinable()) {
        player.join();
    }
}

InputDialogPlayer::InputDialogPlayer(bool accepted, std::string typed) : accepted(accepted), typed(std::move(typed)) {
    // The parameter was moved from above, so the member has to be named through this.
    for (const std::string& keysym : KeysymsOutsideTheMap(this->typed)) {
        spareKeys.push_back(std::make_unique<KeysymOnSpareKey>(keysym.c_str()));
    }
    // Started last, since the thread uses typed, accepted and shown at once. The member is also
    // declared last, so its destruction joins the thread before those go away.
    player = std::make_unique<DialogPlayer>("Input", [this](unsigned long window) { return Play(window); });
}

const InputDialogShown& InputDialogPlayer::Finish() {
    player->Finish();
    return shown;
}

bool InputDialogPlayer::Play(unsigned long window) {
    EXPECT_TRUE(gtkhost::ReadShowingDialogItem(1000, &shown.prompt));
    EXPECT_TRUE(gtkhost::ReadShowingDialogItem(1001, &shown.initialText));
    if (!WaitForFocus(window)) {
        ADD_FAILURE() << "the input dialog never took the keyboard";
        return false;
    }
    ProgramOutput({"xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace"});
    if (!typed.empty()) {
        ProgramOutput({"env", "LC_ALL=C.UTF-8", "xdotool", "type", "--delay", "8", typed});
    }
    // What was typed reaches the edit line before the dialog ends.
    std::string line;
    WaitFor([&] { return gtkhost::ReadShowingDialogItem(1001, &line) && line == typed; }, [] { Pause(20); });
    EXPECT_EQ(line, typed);
    // Enter would accept the wrong text, so the dialog is left to the close request. Escape is
    // still pressed on a mismatch, as it discards the text anyway.
    if (line != typed && accepted) {
        return false;
    }
    ProgramOutput({"xdotool", "key", accepted ? "Return" : "Escape"});
    return true;
}

}  // namespace zubo::testing
