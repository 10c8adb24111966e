#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Modal dialogs laid out by Win32 dialog templates, drawn with GTK on the GTK thread: each control sits
// where its dialog units put it for the template's font (a horizontal unit a quarter of the font's
// average character width, a vertical one an eighth of its height, as Windows reckons them).
namespace gtkhost {

struct DialogControl {
    enum class Kind { kStatic, kEdit, kMultiLineEdit, kButton, kDefaultButton };
    int id;
    Kind kind;
    std::string text;
    bool visible;
    // Dialog units in the client area.
    int x;
    int y;
    int width;
    int height;
};

struct DialogTemplate {
    std::string title;
    std::string fontFace;
    int pointSize;
    int weight;
    // Dialog units; the size is the client area's.
    int x;
    int y;
    int width;
    int height;
    std::vector<DialogControl> controls;
};

// Pixels in the dialog's client area.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The font's average character width and height in pixels.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// What a dialog procedure may do with its dialog: on the GTK thread, while the procedure runs.
class DialogWindow {
public:
    virtual ~DialogWindow() = default;
    virtual void SetTitle(const std::string& text) = 0;
    virtual void SetItemText(int id, const std::string& text) = 0;
    virtual std::string ItemText(int id) const = 0;
    virtual void ShowItem(int id, bool shown) = 0;
    virtual DialogRect ItemRect(int id) const = 0;
    virtual void MoveItem(int id, const DialogRect& rect) = 0;
    virtual DialogRect ClientRect() const = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual DialogBaseUnits BaseUnits() const = 0;
    // Ends the dialog once the procedure returns: RunTemplateDialog's answer.
    virtual void End(intptr_t result) = 0;
};

// The procedure hears kInit once before the dialog shows, then kCommand with the id of each button pressed:
// 1 (OK) for Enter in a one-line edit, 2 (CANCEL) for Escape and for the close box.
enum class DialogEvent { kInit, kCommand };
using DialogProcedure = std::function<void(DialogWindow& dialog, DialogEvent event, int id)>;

// Shows the dialog centred on the screen and waits until the procedure ends it: its result. 0 when no
// dialog could show; 2 when the GTK thread ends under it (the process goes).
intptr_t RunTemplateDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure);

// The text of a control of the dialog showing now (the newest when several show): for tests and tools that
// read what the player sees. False when none shows or it has no such control.
bool ReadShowingDialogItem(int id, std::string* text);

}  // namespace gtkhost
