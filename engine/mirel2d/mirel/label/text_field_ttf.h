#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "engine/mirel2d/mirel/label/label.h"

namespace mirel2d {

class TextFieldTTF;

// Told of every change of a text field; a true answer takes the change over and the field does
// nothing more.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* /*sender*/) { return false; }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* /*sender*/) { return false; }
    virtual bool onTextFieldInsertText(TextFieldTTF* /*sender*/, const char* /*text*/, size_t /*length*/) {
        return false;
    }
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* /*sender*/, const char* /*deleted*/, size_t /*length*/) {
        return false;
    }
    // True skips drawing the field this frame.
    virtual bool onVisit(TextFieldTTF* /*sender*/, IRenderer* /*renderer*/, const Mat4& /*transform*/,
                         uint32_t /*flags*/) {
        return false;
    }
};

// An editable label fed by the input method: a placeholder in its own colour while empty, the
// typed text (or a bullet per byte) otherwise. Main thread only.
class TextFieldTTF : public Label, public IMEDelegate {
public:
    static constexpr uint8_t kNodeKind = 7;

    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);

    ~TextFieldTTF() override;
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);

    void setDelegate(TextFieldDelegate* value) { delegate = value; }
    TextFieldDelegate* getDelegate() const { return delegate; }

    void setString(const std::string& text) override;
    const std::string& getString() const override { return inputText; }
    int32_t getCharCount() const { return charCount; }
    virtual void setPlaceHolder(const std::string& text);
    virtual const std::string& getPlaceHolder() const { return placeHolder; }
    virtual void setColorSpaceHolder(const Color3B& color);
    virtual void setColorSpaceHolder(const Color4B& color);
    virtual const Color4B& getColorSpaceHolder() const { return colorSpaceHolder; }
    void setTextColor(const Color4B& color) override;
    virtual void setSecureTextEntry(bool value);
    virtual bool isSecureTextEntry() const { return secureTextEntry; }

    // The input method; with keepKeyboardClosed false the view is asked to show its keyboard.
    virtual bool attachWithIME(bool keepKeyboardClosed);
    bool attachWithIME() override { return attachWithIME(false); }
    bool detachWithIME() override;
    bool canAttachWithIME();
    bool canDetachWithIME();

    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;
    const std::string& contentText() override { return inputText; }

protected:
    TextFieldTTF();
    bool mayAttachWithIME() override { return canAttachWithIME(); }
    bool mayDetachWithIME() override { return canDetachWithIME(); }
    void visitHelper_preVisit(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    bool isVisitSkipped() const override { return skipVisit; }
    void clearVisitSkipped() override { skipVisit = false; }

private:
    void showPlaceHolder();
    void setKeyboardShown(bool shown);

    TextFieldDelegate* delegate = nullptr;
    bool skipVisit = false;
    int32_t charCount = 0;
    std::string inputText;
    std::string placeHolder;
    Color4B colorSpaceHolder = Color4B(127, 127, 127, 255);
    Color4B colorText = Color4B::WHITE;
    bool secureTextEntry = false;
};

}  // namespace mirel2d
