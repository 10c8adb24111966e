/*
 * Routes typed text to the one attached delegate out of all those registered. Delegates register
 * in their constructor and unregister in their destructor, and attaching needs both registration
 * and the delegate's own consent. Switching delegates also needs the consent of the one being
 * replaced. Typed characters are encoded to UTF-8 before they take the same path as inserted text.
 */
#include "engine/mirel2d/mirel/base/ime_dispatcher.h"

#include <algorithm>

#include "engine/mirel2d/mirel/base/text_utils.h"

namespace mirel2d {
namespace {

constexpr char32_t kBackspace = 8;

}  // namespace

IMEDelegate::IMEDelegate() { TextInputDispatcher::getInstance()->addDelegate(this); }

// The derived part is already gone here, so removeDelegate must not call the delegate's virtual
// methods.
IMEDelegate::~IMEDelegate() { TextInputDispatcher::getInstance()->removeDelegate(this); }

bool IMEDelegate::attachWithIME() { return TextInputDispatcher::getInstance()->attachDelegate(this); }

bool IMEDelegate::detachWithIME() { return TextInputDispatcher::getInstance()->detachDelegate(this); }

const std::string& IMEDelegate::contentText() {
    // Static so that the returned reference stays valid after the call.
    static const std::string empty;
    return empty;
}

TextInputDispatcher* TextInputDispatcher::getInstance() {
    static TextInputDispatcher dispatcher;
    return &dispatcher;
}

bool TextInputDispatcher::isRegistered(const IMEDelegate* delegate) const {
    return std::find(delegates.begin(), delegates.end(), delegate) != delegates.end();
}

void TextInputDispatcher::addDelegate(IMEDelegate* delegate) {
    if (delegate == nullptr || isRegistered(delegate)) {
        return;
    }
    delegates.push_front(delegate);
}

void TextInputDispatcher::removeDelegate(IMEDelegate* delegate) {
    if (delegate == nullptr || !isRegistered(delegate)) {
        return;
    }
    // Cleared along with the registration; otherwise later text would be sent to a destroyed
    // delegate.
    if (attached == delegate) {
        attached = nullptr;
    }
    delegates.remove(delegate);
}

bool TextInputDispatcher::attachDelegate(IMEDelegate* delegate) {
    if (delegate == nullptr || !isRegistered(delegate)) {
        return false;
    }
    // Attaching again succeeds without asking for consent or repeating the notification.
    if (attached == delegate) {
        return true;
    }
    if (attached != nullptr) {
        // Both are asked before anything changes, so a refusal from either leaves the current
        // attachment in place.
        if (!attached->mayDetachWithIME() || !delegate->mayAttachWithIME()) {
            return false;
        }
        IMEDelegate* previous = attached;
        // Cleared before the callback, so the old delegate no longer sees itself as attached while
        // it is being notified.
        attached = nullptr;
        previous->onDetachedWithIME();
    } else if (!delegate->mayAttachWithIME()) {
        return false;
    }
    attached = delegate;
    delegate->onAttachedWithIME();
    return true;
}

bool TextInputDispatcher::detachDelegate(IMEDelegate* delegate) {
    // Only the attached delegate can be detached, and it may refuse; in both failing cases nothing
    // changes.
    if (delegate == nullptr || delegate != attached || !delegate->mayDetachWithIME()) {
        return false;
    }
    attached = nullptr;
    delegate->onDetachedWithIME();
    return true;
}

void TextInputDispatcher::sendInsertText(const char* text, size_t length) {
    if (attached != nullptr && text != nullptr) {
        attached->insertText(text, length);
    }
}

void TextInputDispatcher::sendDeleteBackward() {
    if (attached != nullptr) {
        attached->deleteBackward();
    }
}

bool TextInputDispatcher::insertCharacter(char32_t code) {
    if (code != kBackspace) {
        char bytes[4];
        // The buffer has no terminator, so the length must travel with it: U+00E9 becomes the two
        // bytes C3 A9.
        if (const size_t length = utils::encodeUtf8(code, bytes); length != 0) {
            sendInsertText(bytes, length);
        }
    }
    // True even when no delegate is attached, so it does not tell whether the text was delivered.
    return hasDelegates();
}

namespace {
IMEProvider* g_provider = nullptr;
}  // namespace

IMEProvider* IMEProvider::getInstance() { return g_provider; }

void IMEProvider::setInstance(IMEProvider* provider) { g_provider = provider; }

}  // namespace mirel2d
