#pragma once

#include <string>

#include "engine/mirel2d/mirel/ui/edit_box_impl.h"

namespace mirel2d {
class Label;
}  // namespace mirel2d

namespace mirel2d::ui {

class EditBox;

// The desktop's edit box: two labels inside the box show the text and the placeholder, and a tap
// opens the modal input dialog whose confirmed text replaces the box's.
class EditBoxImplWin : public EditBoxImpl {
public:
    // The box is not owned: it owns this.
    explicit EditBoxImplWin(EditBox* editBox) : editBox(editBox) {}

    bool initWithSize(const Size& size) override;
    void setFont(const char* name, int32_t size) override;
    void setFontColor(const Color3B& color) override;
    void setPlaceholderFont(const char* name, int32_t size) override;
    void setPlaceholderFontColor(const Color3B& color) override;
    void setInputMode(int32_t mode) override { inputMode = mode; }
    void setInputFlag(int32_t flag) override;
    void setMaxLength(int32_t length) override { maxLength = length; }
    int32_t getMaxLength() override { return maxLength; }
    void setReturnType(int32_t type) override { keyboardReturnType = type; }
    void setText(const char* text) override;
    const char* getText() override { return text.c_str(); }
    void setPlaceHolder(const char* text) override;
    void beginEditing() override;

    Label* getTextLabel() const { return labelText; }
    Label* getPlaceHolderLabel() const { return labelPlaceHolder; }

private:
    void report(const char* name) const;

    EditBox* editBox;
    Label* labelText = nullptr;
    Label* labelPlaceHolder = nullptr;
    int32_t inputMode = 6;
    int32_t inputFlag = 4;
    int32_t keyboardReturnType = 0;
    std::string text;
    std::string placeHolder;
    Color3B colText = Color3B::WHITE;
    Color3B colPlaceHolder = Color3B(166, 166, 166);
    int32_t maxLength = -1;
    Size editSize;
};

}  // namespace mirel2d::ui
