/*
 * Puts a character limit, a password mask and event flags on top of TextFieldTTF. Typed text
 * passes through insertText, which trims it to the room left, hands it to the base class and then
 * redraws the mask. The label is its own delegate from onEnter on, and the delegate methods raise
 * flags that stay up until the owning widget lowers them.
 */
#include "engine/mirel2d/mirel/ui/uicc_text_field.h"

#include <new>

#include "engine/mirel2d/mirel/base/string_utils.h"
#include "engine/mirel2d/mirel/ui/helper.h"

namespace mirel2d::ui {

UICCTextField* UICCTextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    auto* field = new (std::nothrow) UICCTextField();
    if (field == nullptr) {
        return nullptr;
    }
    if (!field->initWithPlaceHolder("", fontName, fontSize)) {
        // No autorelease pool holds the object yet, so this drops its only reference.
        field->release();
        return nullptr;
    }
    field->autorelease();
    if (!placeholder.empty()) {
        field->setPlaceHolder(placeholder);
    }
    return field;
}

// The label only listens to itself; it takes no part in the scene's entering steps.
void UICCTextField::onEnter() { setDelegate(this); }

void UICCTextField::insertText(const char* text, size_t length) {
    std::string inserted(text, length);
    // A lone newline bypasses the limit and reaches the base class even when the text is full.
    if (maxLengthEnabled && inserted != "\n") {
        const int32_t count = StringUtils::getCharacterCountInUTF8String(getString());
        if (count >= maxLength) {
            if (passwordEnabled) {
                showPasswordMask(getString());
            }
            return;
        }
        // With a limit of 10 and 8 characters stored, inserting "hello" leaves room for 2 and
        // passes on "he".
        const int32_t room = maxLength - count;
        if (StringUtils::getCharacterCountInUTF8String(inserted) > room) {
            inserted = Helper::getSubStringOfUTF8String(inserted, 0, static_cast<size_t>(room));
        }
    }
    TextFieldTTF::insertText(inserted.data(), inserted.size());
    // With no text left the mask is skipped, as drawing an empty mask would wipe out the
    // placeholder.
    if (passwordEnabled && getCharCount() > 0) {
        showPasswordMask(getString());
    }
}

void UICCTextField::deleteBackward() {
    TextFieldTTF::deleteBackward();
    if (passwordEnabled && getCharCount() > 0) {
        showPasswordMask(getString());
    }
}

void UICCTextField::setPasswordStyleText(const std::string& styleText) {
    if (styleText.size() != 1 || styleText[0] < '!' || styleText[0] > '~') {
        return;
    }
    passwordStyleText = styleText;
}

void UICCTextField::showPasswordMask(const std::string& text) {
    int32_t count = StringUtils::getCharacterCountInUTF8String(text);
    if (maxLengthEnabled && count > maxLength) {
        count = maxLength;
    }
    std::string mask;
    for (int32_t i = 0; i < count; ++i) {
        mask += passwordStyleText;
    }
    // Calling Label's version directly changes only what is drawn, so getString still returns the
    // real text that later masks are counted from.
    Label::setString(mask);
}

bool UICCTextField::onTextFieldAttachWithIME(TextFieldTTF*) {
    attachWithIMEFlag = true;
    return false;
}

bool UICCTextField::onTextFieldDetachWithIME(TextFieldTTF*) {
    detachWithIMEFlag = true;
    return false;
}

bool UICCTextField::onTextFieldInsertText(TextFieldTTF*, const char* text, size_t length) {
    if (length == 1 && text[0] == '\n') {
        return false;
    }
    insertTextFlag = true;
    // True only when the limit is on and the stored text has already reached it; the flag above is
    // raised either way.
    return maxLengthEnabled && StringUtils::getCharacterCountInUTF8String(getString()) >= maxLength;
}

bool UICCTextField::onTextFieldDeleteBackward(TextFieldTTF*, const char*, size_t) {
    deleteBackwardFlag = true;
    return false;
}

bool UICCTextField::onVisit(TextFieldTTF*, IRenderer*, const Mat4&, uint32_t) { return false; }

}  // namespace mirel2d::ui
