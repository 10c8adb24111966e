#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/x_display.h"

// The player at this process's modal dialogs (drawn with GTK on the display), on a thread of its own while
// the thread under test waits in the dialog.
namespace zubo::testing {

// Whether the display is this process's and a window manager runs on it that gives dialogs the keyboard
// (one of the process's own when none runs, ended with the process).
bool DialogDisplayReady();

// Runs `play` against the dialog of this process with exactly this title once it shows. `play` answers
// whether it ended the dialog; when it did not (a failed check, a window that never took the keyboard),
// the dialog is sent its close box's request, so that the modal wait under test always ends.
class DialogPlayer {
public:
    DialogPlayer(std::string title, std::function<bool(unsigned long window)> play);
    ~DialogPlayer();
    DialogPlayer(const DialogPlayer&) = delete;
    DialogPlayer& operator=(const DialogPlayer&) = delete;
    void Finish();
    // The dialog's window, once it showed; 0 when none showed.
    unsigned long Window() const { return window; }

private:
    unsigned long window = 0;
    std::thread player;
};

// What the input dialog showed when it came.
struct InputDialogShown {
    std::string prompt;
    std::string initialText;
};

// Plays the input dialog ("Input"): reads its prompt and edit line, replaces the text by typing (xdotool,
// with the letters outside the key map on spare keys), and presses OK (Enter) or CANCEL (Escape).
class InputDialogPlayer {
public:
    InputDialogPlayer(bool accepted, std::string typed);
    // Waits for the player; what the dialog showed.
    const InputDialogShown& Finish();
    bool Played() const { return player != nullptr && player->Window() != 0; }

private:
    bool Play(unsigned long window);

    const bool accepted;
    const std::string typed;
    std::vector<std::unique_ptr<KeysymOnSpareKey>> spareKeys;
    InputDialogShown shown;
    std::unique_ptr<DialogPlayer> player;
};

}  // namespace zubo::testing
