/*
 * Shows an edit box's text with two labels and edits it in a modal input dialog. setText keeps the
 * plain text and decides which label shows: the text, masked for a password, or the placeholder
 * when the text is empty. beginEditing copies the text into a fixed buffer, opens the dialog, and
 * sends an accepted answer back through setText. The script handler is told of each stage through
 * report.
 */
#include "engine/mirel2d/mirel/ui/edit_box_impl_win.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/script_event_data.h"
#include "engine/mirel2d/mirel/ui/edit_box.h"
#include "engine/mirel2d/mirel/ui/win32_input_box.h"

namespace mirel2d::ui {
namespace {

// The labels sit this far inside the box.
constexpr float kLabelInset = 5.0f;
// The font size is the box height less this, so a box 40 high gets size 28.
constexpr float kFontShrink = 12.0f;
// The label inset on both sides: a box 200 wide leaves 190 for text.
constexpr float kWidthMargin = 10.0f;
// In bytes, with the closing zero included, so at most 99 bytes of text fit.
constexpr size_t kAnswerRoom = 100;
constexpr int32_t kPasswordFlag = static_cast<int32_t>(EditBox::InputFlag::PASSWORD);

// A byte that does not continue a sequence starts a character.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u; }

// One mask a character.
std::string PasswordMask(const std::string& text) {
    std::string mask;
    for (const char byte : text) {
        if (StartsCharacter(byte)) {
            mask.push_back('*');
        }
    }
    return mask;
}

// The first maxLength characters of the text; a length below 1 sets no limit.
std::string WithinMaxLength(std::string text, int32_t maxLength) {
    if (maxLength <= 0) {
        return text;
    }
    int32_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The count rises only on a byte that starts a character, so the cut falls between
        // characters. With a limit of 2, a one-byte, a two-byte and another one-byte character are
        // cut at byte 3, before the third.
        if (StartsCharacter(text[i]) && characters++ == maxLength) {
            text.resize(i);
            break;
        }
    }
    return text;
}

Label* MakeLabel(const Size& size, const Color3B& color) {
    Label* label = Label::createWithSystemFont("", Label::getDefaultFont(), size.height - kFontShrink);
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    label->setPosition(Vec2(kLabelInset, size.height * 0.5f));
    label->setColor(color);
    return label;
}

}  // namespace

bool EditBoxImplWin::initWithSize(const Size& size) {
    labelText = MakeLabel(size, colText);
    // The box holds the labels as its children; the members are plain pointers that rely on that.
    editBox->addChild(labelText);
    labelPlaceHolder = MakeLabel(size, colPlaceHolder);
    labelPlaceHolder->setVisible(false);
    editBox->addChild(labelPlaceHolder);
    editSize = size;
    return true;
}

void EditBoxImplWin::setFont(const char* name, int32_t size) {
    // Sets the placeholder's font as well, so a separate placeholder font has to be set after this
    // call.
    for (Label* label : {labelText, labelPlaceHolder}) {
        label->setSystemFontName(name);
        label->setSystemFontSize(static_cast<float>(size));
    }
}

void EditBoxImplWin::setPlaceholderFont(const char* name, int32_t size) {
    labelPlaceHolder->setSystemFontName(name);
    labelPlaceHolder->setSystemFontSize(static_cast<float>(size));
}

void EditBoxImplWin::setFontColor(const Color3B& color) {
    colText = color;
    labelText->setColor(color);
}

void EditBoxImplWin::setPlaceholderFontColor(const Color3B& color) {
    colPlaceHolder = color;
    labelPlaceHolder->setColor(color);
}

void EditBoxImplWin::setPlaceHolder(const char* value) {
    if (value == nullptr) {
        return;
    }
    placeHolder = value;
    if (!placeHolder.empty() && text.empty()) {
        labelPlaceHolder->setVisible(true);
    }
    labelPlaceHolder->setString(placeHolder);
}

void EditBoxImplWin::setInputFlag(int32_t flag) {
    inputFlag = flag;
    // A text set before the password flag is shown masked from now on.
    if (!text.empty()) {
        // A copy goes in because setText assigns to text, the very string the argument would
        // otherwise point into.
        setText(std::string(text).c_str());
    }
}

void EditBoxImplWin::setText(const char* value) {
    if (value == nullptr) {
        return;
    }
    text = value;
    if (text.empty()) {
        labelPlaceHolder->setVisible(true);
        labelText->setString("");
        return;
    }
    labelPlaceHolder->setVisible(false);
    labelText->setString(inputFlag == kPasswordFlag ? PasswordMask(text) : text);
    const float room = editSize.width - kWidthMargin;
    const Size shown = labelText->getContentSize();
    // Only a text too wide for the box is given fixed dimensions; a shorter one keeps its natural
    // width.
    if (shown.width > room) {
        labelText->setDimensions(room, shown.height);
    }
}

void EditBoxImplWin::report(const char* name) const {
    // Asked for anew at each event, so a handler that a script replaces during editing gets the
    // later events.
    const int32_t handler = editBox->getScriptEditBoxHandler();
    if (handler == 0) {
        return;
    }
    ScriptCommonEventData data = makeCommonEventData(handler, name, editBox);
    sendScriptEvent(ScriptEventType::kCommon, &data);
}

void EditBoxImplWin::beginEditing() {
    // The handlers run scripts, which may drop the box (and so this) while the dialog is up.
    editBox->retain();
    report("began");
    // Read after "began", so a placeholder set by that handler is already in the prompt.
    const std::string& shownPrompt = labelPlaceHolder->getString();
    const char* prompt = shownPrompt.empty() ? "Enter value" : shownPrompt.c_str();
    // The dialog's answer room; the current text goes in cut between characters, so the room always
    // holds its end.
    char answer[kAnswerRoom] = {};
    // One byte stays free for the closing zero. If a longer text has a character spanning bytes 98
    // and 99, the loop steps back from 99 to 98 and leaves that character out whole.
    size_t given = std::min(text.size(), sizeof(answer) - 1);
    while (given > 0 && given < text.size() && !StartsCharacter(text[given])) {
        --given;
    }
    std::memcpy(answer, text.data(), given);
    // Any other result leaves the text as it was and skips "changed"; "ended" and "return" follow
    // in both cases.
    if (Win32InputBox::InputBox("Input", prompt, answer, sizeof(answer), false, nullptr) == Win32InputBox::kOk) {
        setText(WithinMaxLength(answer, maxLength).c_str());
        report("changed");
    }
    report("ended");
    report("return");
    // The release may destroy the box and this object with it, so no member may be used after it.
    EditBox* box = editBox;
    box->release();
}

}  // namespace mirel2d::ui
