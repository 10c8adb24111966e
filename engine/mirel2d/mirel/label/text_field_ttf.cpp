/*
 * Keeps the typed text apart from what the label draws: inputText holds the real UTF-8 input,
 * while the Label base is given the placeholder, the text or a row of bullets. setString is where
 * the two are brought into line, and edits from the input method reach it through insertText and
 * deleteBackward once the delegate has let them pass. Whether inputText is empty decides which of
 * the two colours applies. Attaching and detaching go through IMEDelegate first, and the keyboard
 * follows only if that succeeded.
 */
#include "engine/mirel2d/mirel/label/text_field_ttf.h"

#include <algorithm>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"

namespace mirel2d {
namespace {

// The three UTF-8 bytes of U+2022; sizeof also counts the closing zero, hence the - 1 where room
// is reserved.
constexpr char kBullet[] = "\xE2\x80\xA2";

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Counts the bytes that start a character: "a\xC3\xA9" has three bytes and counts 2.
int32_t CharacterCount(const std::string& text) {
    return static_cast<int32_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

}  // namespace

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    return autoreleasedIfInitialised(new TextFieldTTF(), [&](TextFieldTTF* field) {
        return field->initWithPlaceHolder(placeholder, fontName, fontSize);
    });
}

// Puts the node kind into the top eight bits of the visit flags and keeps the lower 24.
TextFieldTTF::TextFieldTTF() { setVisitFlags((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24)); }

TextFieldTTF::~TextFieldTTF() = default;

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize) {
    placeHolder = placeholder;
    setSystemFontName(fontName);
    setSystemFontSize(fontSize);
    showPlaceHolder();
    return true;
}

// The Label:: calls are deliberate in effect: the overrides here would store the placeholder as
// typed text and its colour as colorText, and setString with an empty placeholder would call back
// into this method without end.
void TextFieldTTF::showPlaceHolder() {
    Label::setTextColor(colorSpaceHolder);
    Label::setString(placeHolder);
}

// text may be inputText itself, as setSecureTextEntry passes it, so inputText must not be changed
// before text has been read.
void TextFieldTTF::setString(const std::string& text) {
    std::string shown;
    if (text.empty()) {
        inputText.clear();
    } else {
        inputText = text;
        if (secureTextEntry) {
            shown.reserve(text.size() * (sizeof(kBullet) - 1));
            // Runs over bytes, not characters: a two-byte character shows two bullets but adds one
            // to charCount.
            for (size_t i = 0; i < text.size(); ++i) {
                shown += kBullet;
            }
        } else {
            shown = text;
        }
    }
    if (inputText.empty()) {
        showPlaceHolder();
    } else {
        Label::setTextColor(colorText);
        Label::setString(shown);
    }
    // Counted from the real input, so neither bullets nor the placeholder enter the count.
    charCount = CharacterCount(inputText);
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    placeHolder = text;
    if (inputText.empty()) {
        showPlaceHolder();
    }
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color) { setColorSpaceHolder(Color4B(color)); }

void TextFieldTTF::setColorSpaceHolder(const Color4B& color) {
    colorSpaceHolder = color;
    if (inputText.empty()) {
        Label::setTextColor(colorSpaceHolder);
    }
}

void TextFieldTTF::setTextColor(const Color4B& color) {
    colorText = color;
    // The label has one text colour for both states; while the placeholder shows, the new colour
    // waits in colorText for the next setString.
    if (!inputText.empty()) {
        Label::setTextColor(colorText);
    }
}

void TextFieldTTF::setSecureTextEntry(bool value) {
    if (value == secureTextEntry) {
        return;
    }
    secureTextEntry = value;
    // Builds the shown string again from the same input, as bullets or as plain text.
    setString(inputText);
}

void TextFieldTTF::setKeyboardShown(bool shown) {
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        view->setIMEKeyboardState(shown);
    }
}

bool TextFieldTTF::attachWithIME(bool keepKeyboardClosed) {
    const bool attached = IMEDelegate::attachWithIME();
    if (attached && !keepKeyboardClosed) {
        setKeyboardShown(true);
    }
    return attached;
}

bool TextFieldTTF::detachWithIME() {
    const bool detached = IMEDelegate::detachWithIME();
    if (detached) {
        setKeyboardShown(false);
    }
    return detached;
}

// The delegate's true means it took the change over, so it counts as a refusal here.
bool TextFieldTTF::canAttachWithIME() { return delegate == nullptr || !delegate->onTextFieldAttachWithIME(this); }

bool TextFieldTTF::canDetachWithIME() { return delegate == nullptr || !delegate->onTextFieldDetachWithIME(this); }

void TextFieldTTF::insertText(const char* text, size_t length) {
    std::string inserted(text, length);
    // Text after the first newline is dropped: for "ab\ncd" the field takes "ab", then handles the
    // newline, and "cd" is lost.
    const size_t newline = inserted.find('\n');
    if (newline != std::string::npos) {
        inserted.resize(newline);
    }
    // A newline alone inserts nothing: it ends the input and keeps what was typed, which the
    // delegate that is told of the newline may still want to read.
    if (!inserted.empty()) {
        // A true answer ends the whole call, so a newline that followed the text is not reported.
        if (delegate != nullptr && delegate->onTextFieldInsertText(this, inserted.data(), inserted.size())) {
            return;
        }
        charCount += CharacterCount(inserted);
        setString(inputText + inserted);
    }
    if (newline == std::string::npos) {
        return;
    }
    if (delegate != nullptr && delegate->onTextFieldInsertText(this, "\n", 1)) {
        return;
    }
    detachWithIME();
}

// The last character is its lead byte and the continuation bytes after it; a text of continuation
// bytes alone (set by a script) is deleted whole rather than counted past its start.
void TextFieldTTF::deleteBackward() {
    const size_t length = inputText.size();
    if (length == 0) {
        return;
    }
    size_t continuations = 0;
    while (continuations < length && IsContinuationByte(inputText[length - 1 - continuations])) {
        ++continuations;
    }
    // Adds the lead byte. For "a\xC3\xA9" one continuation is found, 2 bytes go and "a" stays; two
    // continuation bytes alone would give 3, which min cuts to 2.
    const size_t deleted = std::min(continuations + 1, length);
    // The delegate is asked before the change and gets a pointer into inputText, valid only until
    // that text is altered.
    if (delegate != nullptr &&
        delegate->onTextFieldDeleteBackward(this, inputText.data() + (length - deleted), deleted)) {
        return;
    }
    if (deleted < length) {
        setString(inputText.substr(0, length - deleted));
        return;
    }
    inputText.clear();
    charCount = 0;
    showPlaceHolder();
}

void TextFieldTTF::visitHelper_preVisit(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Set anew on each visit, so a skip lasts no longer than the delegate keeps asking for it.
    skipVisit = delegate != nullptr && delegate->onVisit(this, renderer, parentTransform, parentFlags);
}

}  // namespace mirel2d
