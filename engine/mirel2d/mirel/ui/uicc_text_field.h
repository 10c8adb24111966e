#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/label/text_field_ttf.h"

namespace mirel2d::ui {

// The text field widget's editable label: its own delegate, it limits the input to a number of
// characters, can show one mask character per character, and raises a flag for each input
// event that the widget reports once a frame.
class UICCTextField : public TextFieldTTF, public TextFieldDelegate {
public:
    static UICCTextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);

    void onEnter() override;
    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;

    void setMaxLengthEnabled(bool enabled) { maxLengthEnabled = enabled; }
    bool isMaxLengthEnabled() const { return maxLengthEnabled; }
    void setMaxLength(int32_t length) { maxLength = length; }
    int32_t getMaxLength() const { return maxLength; }
    void setPasswordEnabled(bool enabled) { passwordEnabled = enabled; }
    bool isPasswordEnabled() const { return passwordEnabled; }
    // Only one printable ASCII character other than the space ("!" to "~") is taken.
    void setPasswordStyleText(const std::string& styleText);
    const std::string& getPasswordStyleText() const { return passwordStyleText; }
    // Shows the mask character once per character of the text (at most maxLength when limited).
    void showPasswordMask(const std::string& text);

    void setAttachWithIME(bool value) { attachWithIMEFlag = value; }
    bool getAttachWithIME() const { return attachWithIMEFlag; }
    void setDetachWithIME(bool value) { detachWithIMEFlag = value; }
    bool getDetachWithIME() const { return detachWithIMEFlag; }
    void setInsertText(bool value) { insertTextFlag = value; }
    bool getInsertText() const { return insertTextFlag; }
    void setDeleteBackward(bool value) { deleteBackwardFlag = value; }
    bool getDeleteBackward() const { return deleteBackwardFlag; }

    bool onTextFieldAttachWithIME(TextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(TextFieldTTF* sender) override;
    bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t length) override;
    bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* deleted, size_t length) override;
    bool onVisit(TextFieldTTF* sender, IRenderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    UICCTextField() = default;

private:
    bool maxLengthEnabled = false;
    int32_t maxLength = 0;
    bool passwordEnabled = false;
    std::string passwordStyleText = "*";
    bool attachWithIMEFlag = false;
    bool detachWithIMEFlag = false;
    bool insertTextFlag = false;
    bool deleteBackwardFlag = false;
};

}  // namespace mirel2d::ui
