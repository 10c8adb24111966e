/*
 * Declares the text entry widget, which keeps its own font, touch area and listener state and
 * forwards the rest to a UICCTextField child. That child is created during init, so most methods
 * need an initialised widget, which the create functions provide. Input reaches the listeners
 * indirectly: the child raises a flag, and update reports it and lowers it again.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d {
// Declared with the underlying type, which makes these complete enough to pass by value without
// including the label's header.
enum class TextHAlignment : int32_t;
enum class TextVAlignment : int32_t;
}  // namespace mirel2d

namespace mirel2d::ui {

class UICCTextField;

// A single-line text entry: a touch on it opens the input method, the typed text shows in its
// editable label, and the input events are reported to the listener once a frame.
class TextField : public Widget {
public:
    // The generic editor callback receives these as plain integers, so renumbering them changes
    // what its listeners see.
    enum class EventType : int32_t {
        ATTACH_WITH_IME = 0,
        DETACH_WITH_IME = 1,
        INSERT_TEXT = 2,
        DELETE_BACKWARD = 3,
    };
    // Records which kind of font setFontName last chose; setFontSize relies on it to address the
    // right font settings.
    enum class FontType : int32_t { SYSTEM = 0, TTF = 1 };
    using ccTextFieldCallback = std::function<void(Ref*, EventType)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, int32_t fontSize);
    // The readers' factory.
    static Ref* createInstance() { return create(); }

    ~TextField() override;
    std::string getDescription() const override { return "TextField"; }
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    bool hitTest(const Vec2& point) override;
    bool onTouchBegan(Touch* touch, Event* event) override;

    void attachWithIME();
    // The label leaves the input method.
    virtual void didNotSelectSelf();
    // Holds one listener: a second call replaces the first, and an empty function turns reporting
    // to it off.
    void addEventListener(const ccTextFieldCallback& callback) { eventCallback = callback; }

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const;
    void setPlaceHolderColor(const Color3B& color);
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getPlaceHolderColor() const;
    void setTextColor(const Color4B& color);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName; }
    void setFontSize(int32_t size);
    int32_t getFontSize() const { return fontSize; }
    FontType getFontType() const { return fontType; }
    void setString(const std::string& text);
    const std::string& getString() const;
    // The text's length in characters (the placeholder shown for an empty text counts none).
    int32_t getStringLength() const;

    // Switches the limit without touching the present text, which is cut at the next setString or
    // setMaxLength.
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const;
    void setMaxLength(int32_t length);
    int32_t getMaxLength() const;
    // Changes the mode only; text already shown is masked when it is next set or edited.
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const;
    void setPasswordStyleText(const char* styleText);
    const std::string& getPasswordStyleText() const { return passwordStyleText; }

    // Takes effect in hitTest only while the touch area is enabled; otherwise the base class's
    // test decides.
    void setTouchSize(const Size& size);
    Size getTouchSize() const { return Size(touchWidth, touchHeight); }
    void setTouchAreaEnabled(bool enabled) { useTouchArea = enabled; }
    void setTextAreaSize(const Size& size) { setContentSize(size); }

    // These eight accessors read and write the pending event flags. Setting one makes update
    // report that event, but does not open or close the input method, which attachWithIME and
    // didNotSelectSelf do.
    void setAttachWithIME(bool value);
    bool getAttachWithIME() const;
    void setDetachWithIME(bool value);
    bool getDetachWithIME() const;
    void setInsertText(bool value);
    bool getInsertText() const;
    void setDeleteBackward(bool value);
    bool getDeleteBackward() const;

    // The label's own size when the widget takes it, else the size its text needs unwrapped.
    virtual Size getAutoRenderSize();
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    UICCTextField* getTextFieldRenderer() const { return textFieldRenderer; }

protected:
    TextField() = default;

    Node* createCloneInstance() const override;
    void handleSizeChanged() override;
    void createRenderers() override;
    void adaptRenderers() override;
    void copyTypeProperties(const Widget* model) override;

private:
    void fitToLabel();
    void report(EventType type);

    // Null until createRenderers has run. It is held as a protected child, and the destructor does
    // not release it.
    UICCTextField* textFieldRenderer = nullptr;
    float touchWidth = 0.0f;
    float touchHeight = 0.0f;
    bool useTouchArea = false;
    ccTextFieldCallback eventCallback;
    std::string passwordStyleText;
    // Starts true so that the first adaptRenderers call lays the label out.
    bool textFieldRendererAdaptDirty = true;
    std::string fontName;
    int32_t fontSize = 10;
    FontType fontType = FontType::SYSTEM;
};

}  // namespace mirel2d::ui
