/*
 * Runs one modal text prompt over a caller's buffer. The built-in template holds both a one-line
 * and a multi-line edit; the init event hides the one not wanted and fits the window to the other.
 * A button press stores the typed text in a local string, and the buffer is written after the
 * dialog has returned.
 */
#include "engine/mirel2d/mirel/ui/win32_input_box.h"

#include <cstring>
#include <string>

#include "platform/gtk/template_dialog.h"
#include "platform/win32/win32_errors.h"

namespace mirel2d::ui {
namespace {

constexpr int kPrompt = 1000;
constexpr int kSingleLine = 1001;
constexpr int kMultiLine = 1002;
// The two button ids have the same values as kOk and kCancel in the class, and the pressed id is
// what goes to End, so renumber them together.
constexpr int kOkButton = 1;
constexpr int kCancelButton = 2;
// The dialog ends this far below its edit line.
constexpr int kBelowEdit = 5;

using Kind = gtkhost::DialogControl::Kind;

// The built-in extended template ("MS Shell Dlg" 8 pt bold, 231 x 109 dialog units).
const gtkhost::DialogTemplate& InputBoxTemplate() {
    static const gtkhost::DialogTemplate dialogTemplate{
        "Win32InputBox",
        "MS Shell Dlg",
        8,
        700,
        22,
        17,
        231,
        109,
        {
            {kPrompt, Kind::kStatic, "Prompt:", true, 6, 4, 157, 33},
            {kSingleLine, Kind::kEdit, "", true, 6, 37, 216, 14},
            {kMultiLine, Kind::kMultiLineEdit, "", true, 6, 55, 216, 49},
            {kOkButton, Kind::kDefaultButton, "OK", true, 171, 4, 51, 14},
            {kCancelButton, Kind::kButton, "CANCEL", true, 171, 21, 51, 14},
            {-1, Kind::kStatic, "", false, 0, 39, 8, 8},
        }};
    return dialogTemplate;
}

// The longest start of the text that fits in room bytes without splitting a character.
size_t CharacterBoundary(const std::string& text, size_t room) {
    if (text.size() <= room) {
        return text.size();
    }
    size_t end = room;
    // In UTF-8 a byte of the form 10xxxxxx continues a character. With the bytes 61 C3 A9 and room
    // 2, the byte at 2 is a continuation and the one at 1 is not, so the cut falls at 1 and the
    // split character is dropped whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) {
        --end;
    }
    return end;
}

}  // namespace

winapi::INT_PTR Win32InputBox::InputBox(const char* title, const char* prompt, char* result, uint32_t size,
                                        bool multiLine, winapi::HWND /*parent*/) {
    if (result == nullptr || size == 0) {
        winapi::SetLastError(winapi::ERROR_INVALID_PARAMETER);
        return kFailed;
    }
    // strnlen keeps the read inside the buffer even when it holds no terminator.
    const std::string initial(result, strnlen(result, size));
    const int edit = multiLine ? kMultiLine : kSingleLine;
    std::string typed;
    bool answered = false;
    const winapi::INT_PTR answer = gtkhost::RunTemplateDialog(
        InputBoxTemplate(), [&](gtkhost::DialogWindow& dialog, gtkhost::DialogEvent event, int id) {
            if (event == gtkhost::DialogEvent::kInit) {
                dialog.SetItemText(kOkButton, "OK");
                dialog.SetItemText(kCancelButton, "CANCEL");
                dialog.SetTitle(title != nullptr ? title : "");
                dialog.SetItemText(kPrompt, prompt != nullptr ? prompt : "");
                dialog.SetItemText(edit, initial);
                const gtkhost::DialogRect line = dialog.ItemRect(kSingleLine);
                if (multiLine) {
                    dialog.ShowItem(kSingleLine, false);
                    gtkhost::DialogRect lines = dialog.ItemRect(kMultiLine);
                    // The multi-line edit moves up to where the hidden line stood and keeps its
                    // own size. With y 37 and height 49, say, the client height becomes 37 + 49 +
                    // 5 = 91.
                    lines.x = line.x;
                    lines.y = line.y;
                    dialog.MoveItem(kMultiLine, lines);
                    dialog.SetClientSize(dialog.ClientRect().width, lines.y + lines.height + kBelowEdit);
                } else {
                    dialog.ShowItem(kMultiLine, false);
                    dialog.SetClientSize(dialog.ClientRect().width, line.y + line.height + kBelowEdit);
                }
            } else if (id == kOkButton || id == kCancelButton) {
                // The text is taken before End, into a string that outlives the callback.
                typed = dialog.ItemText(edit);
                answered = true;
                dialog.End(id);
            }
        });
    if (answer == kFailed) {
        return kFailed;
    }
    // The buffer takes the text for CANCEL too; the caller ignores it then.
    if (answered) {
        // Zeroing all size bytes supplies the terminator, as at most size - 1 bytes are copied
        // over them.
        std::memset(result, 0, size);
        std::memcpy(result, typed.data(), CharacterBoundary(typed, size - 1));
    }
    return answer;
}

}  // namespace mirel2d::ui
