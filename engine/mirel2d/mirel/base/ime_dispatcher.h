#pragma once

#include <cstddef>
#include <list>
#include <string>

// Text input reaches at most one attached delegate at a time. Every text-taking object is a
// delegate, registered for its whole life; the dispatcher keeps plain pointers to them.
// UI thread only.
namespace mirel2d {

// What a keyboard notification would carry; nothing fills it on this platform.
struct IMEKeyboardNotificationInfo {
    float beginX = 0.0f, beginY = 0.0f, beginWidth = 0.0f, beginHeight = 0.0f;
    float endX = 0.0f, endY = 0.0f, endWidth = 0.0f, endHeight = 0.0f;
    float duration = 0.0f;
};

class IMEDelegate {
public:
    virtual ~IMEDelegate();
    IMEDelegate(const IMEDelegate&) = delete;
    IMEDelegate& operator=(const IMEDelegate&) = delete;

    virtual bool attachWithIME();
    virtual bool detachWithIME();
    // A delegate can be attached only when its class says yes.
    virtual bool mayAttachWithIME() { return false; }
    virtual void onAttachedWithIME() {}
    virtual bool mayDetachWithIME() { return false; }
    virtual void onDetachedWithIME() {}
    // Typed text, in UTF-8.
    virtual void insertText(const char* text, size_t length) {}
    virtual void deleteBackward() {}
    virtual const std::string& contentText();
    virtual void keyboardWillShow(IMEKeyboardNotificationInfo& info) {}
    virtual void keyboardDidShow(IMEKeyboardNotificationInfo& info) {}
    virtual void keyboardWillHide(IMEKeyboardNotificationInfo& info) {}
    virtual void keyboardDidHide(IMEKeyboardNotificationInfo& info) {}

protected:
    IMEDelegate();
};

// The host's input method, which opens and closes an on-screen keyboard where there is one.
class IMEProvider {
public:
    virtual ~IMEProvider() = default;
    virtual void openKeyboard() = 0;
    virtual void closeKeyboard() = 0;

    // Null until the host installs one; not owned.
    static IMEProvider* getInstance();
    static void setInstance(IMEProvider* provider);
};

class TextInputDispatcher {
public:
    // Made on first use (safe against concurrent first use), destroyed at process exit.
    static TextInputDispatcher* getInstance();

    void addDelegate(IMEDelegate* delegate);
    // Drops the attachment of that delegate too, without notifying it.
    void removeDelegate(IMEDelegate* delegate);
    bool attachDelegate(IMEDelegate* delegate);
    bool detachDelegate(IMEDelegate* delegate);
    void sendInsertText(const char* text, size_t length);
    void sendDeleteBackward();
    bool hasDelegates() const { return !delegates.empty(); }
    IMEDelegate* getAttachedDelegate() const { return attached; }

    // A character typed on the keyboard: any code but backspace (8) goes to the attached delegate
    // as its UTF-8 bytes; codes that are no character send nothing, so a field never receives an
    // empty insertion for them. Answers whether any delegate exists.
    bool insertCharacter(char32_t code);

private:
    TextInputDispatcher() = default;
    bool isRegistered(const IMEDelegate* delegate) const;

    // Newest first.
    std::list<IMEDelegate*> delegates;
    IMEDelegate* attached = nullptr;
};

}  // namespace mirel2d
