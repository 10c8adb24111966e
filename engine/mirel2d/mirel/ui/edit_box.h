/*
 * Declares a widget that takes touches and keyboard notices and leaves text entry to an
 * EditBoxImpl it owns. The create functions run an initialiser that makes the implementation;
 * before that, setters only store what they keep. Enum values cross to the implementation as
 * int32_t, so their numbers matter on both sides. Position, visibility, size and anchor are
 * overridden so that the implementation follows the widget.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d::ui {

// Forward declarations are enough here because the header only holds pointers to these types.
class EditBoxImpl;
class Scale9Sprite;

// A text-entry box whose editing the platform does: the box draws its nine-slice background,
// keeps the settings and hands each one to its platform implementation.
class EditBox : public Widget, public IMEDelegate {
public:
    enum class InputMode : int32_t {
        ANY = 0,
        EMAIL_ADDRESS = 1,
        NUMERIC = 2,
        PHONE_NUMBER = 3,
        URL = 4,
        DECIMAL = 5,
        SINGLE_LINE = 6,
    };
    // The last name's spelling is the scripts' constant's.
    enum class InputFlag : int32_t {
        // The Windows implementation compares its flag with this value to decide whether to mask
        // the text.
        PASSWORD = 0,
        SENSITIVE = 1,
        INITIAL_CAPS_WORD = 2,
        INITIAL_CAPS_SENTENCE = 3,
        INTIAL_CAPS_ALL_CHARACTERS = 4,
    };
    enum class KeyboardReturnType : int32_t { DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4 };

    // Its node kind, in the visit flags' top byte: the visit hands the box to its implementation.
    static constexpr uint8_t kNodeKind = 11;

    // Null when the initialiser fails.
    static EditBox* create(const Size& size, Scale9Sprite* background);
    static EditBox* create(const Size& size, const std::string& backgroundImage,
                           TextureResType type = TextureResType::LOCAL);

    // Defined in the source file, where EditBoxImpl is complete; the unique_ptr below could not
    // delete an incomplete type.
    ~EditBox() override;
    std::string getDescription() const override { return "EditBox"; }
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);
    bool initWithSizeAndBackgroundSprite(const Size& size, const std::string& backgroundImage, TextureResType type);
    void touchDownAction(Ref* sender, TouchEventType type);

    // Null is ignored and leaves the old text; an empty string clears it.
    void setText(const char* text);
    const char* getText() const;
    void setPlaceHolder(const char* text);
    // Points into the box's own string, so the pointer holds only until the placeholder is next
    // set.
    const char* getPlaceHolder() const { return placeHolder.c_str(); }
    void setFont(const char* name, int32_t size);
    // Takes effect once a size is known too; until then the name is only stored.
    void setFontName(const char* name);
    void setFontSize(int32_t size);
    void setFontColor(const Color3B& color);
    void setPlaceholderFont(const char* name, int32_t size);
    void setPlaceholderFontName(const char* name);
    void setPlaceholderFontSize(int32_t size);
    void setPlaceholderFontColor(const Color3B& color);
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return editBoxInputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return editBoxInputFlag; }
    // Counted in characters, not bytes, by the Windows implementation, which applies it to what
    // the user enters.
    void setMaxLength(int32_t length);
    int32_t getMaxLength() const { return maxLength; }
    void setReturnType(KeyboardReturnType type);

    using Widget::setPosition;
    void setPosition(const Vec2& position) override;
    void setVisible(bool visible) override;
    void setContentSize(const Size& size) override;
    void setAnchorPoint(const Vec2& anchor) override;
    void onEnter() override;
    void onExit() override;

    // The scripts' handler of "began", "changed", "ended" and "return"; 0 for none.
    void registerScriptEditBoxHandler(int32_t handler);
    void unregisterScriptEditBoxHandler();
    int32_t getScriptEditBoxHandler() const { return scriptEditBoxHandler; }

    void keyboardWillShow(IMEKeyboardNotificationInfo& info) override;
    void keyboardWillHide(IMEKeyboardNotificationInfo& info) override;

    // Hands the visit to the implementation.
    void visitHelper_visitImpl(IRenderer* renderer, const Mat4& parentTransform, uint32_t flags) override;

    // The box keeps ownership. Null until an initialiser has got past its checks.
    EditBoxImpl* getImpl() const { return editBoxImpl.get(); }
    Scale9Sprite* getBackgroundSprite() const { return backgroundSprite; }
    const std::string& getFontName() const { return fontName; }
    int32_t getFontSize() const { return fontSize; }
    const std::string& getPlaceholderFontName() const { return placeholderFontName; }
    int32_t getPlaceholderFontSize() const { return placeholderFontSize; }
    float getAdjustHeight() const { return adjustHeight; }

protected:
    EditBox();

    // Fits the background to the content size after a change.
    void adaptRenderers() override;

private:
    bool initWithBackground(const Size& size, Scale9Sprite* background);

    std::unique_ptr<EditBoxImpl> editBoxImpl;
    InputMode editBoxInputMode = InputMode::SINGLE_LINE;
    InputFlag editBoxInputFlag = InputFlag::INTIAL_CAPS_ALL_CHARACTERS;
    // Not owned through this pointer: the sprite is added as a protected child, and that keeps it
    // alive.
    Scale9Sprite* backgroundSprite = nullptr;
    std::string text;
    std::string placeHolder;
    std::string fontName;
    std::string placeholderFontName;
    // -1 means no size has been set, which holds back forwarding of a name set alone.
    int32_t fontSize = -1;
    int32_t placeholderFontSize = -1;
    int32_t maxLength = 0;
    // Distance asked for when a keyboard last covered the box; back to 0 once the keyboard hides.
    float adjustHeight = 0.0f;
    int32_t scriptEditBoxHandler = 0;
    // Size the background was last fitted to, not necessarily the current content size.
    Size adaptedSize;
};

}  // namespace mirel2d::ui
