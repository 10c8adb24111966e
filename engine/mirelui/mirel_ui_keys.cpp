/*
 * Translates the window's key and button codes into the toolkit's numbering. A key is first looked
 * up in a table of single pairs, then tried against three runs of consecutive codes, and becomes
 * Key::NONE when neither knows it. Buttons go through a small switch, and nothing here keeps
 * state.
 */
#include "engine/mirelui/mirel_ui_keys.h"

#include <utility>

#include "engine/mirel2d/mirel/nodes/event.h"
#include "platform/win32/win32_constants.h"

namespace zubo::mirelui {
namespace {

using Key = mirel2d::EventKeyboard::KeyCode;
using namespace winapi;

constexpr std::pair<int32_t, Key> kKeys[] = {
    {VK_BACK, Key::BACKSPACE},
    {VK_TAB, Key::TAB},
    {VK_RETURN, Key::ENTER},
    {VK_SHIFT, Key::SHIFT},
    {VK_CONTROL, Key::CTRL},
    {VK_MENU, Key::ALT},
    {VK_PAUSE, Key::PAUSE},
    {VK_CAPITAL, Key::CAPS_LOCK},
    {VK_ESCAPE, Key::ESCAPE},
    {VK_SPACE, Key::SPACE},
    {VK_END, Key::END},
    {VK_HOME, Key::HOME},
    {VK_LEFT, Key::LEFT_ARROW},
    {VK_UP, Key::UP_ARROW},
    {VK_RIGHT, Key::RIGHT_ARROW},
    {VK_DOWN, Key::DOWN_ARROW},
    {VK_PRINT, Key::PRINT},
    {VK_INSERT, Key::INSERT},
    {VK_DELETE, Key::DELETE},
    {VK_MULTIPLY, Key::KP_MULTIPLY},
    {VK_ADD, Key::KP_PLUS},
    {VK_SUBTRACT, Key::KP_MINUS},
    {VK_DIVIDE, Key::KP_DIVIDE},
    {VK_NUMLOCK, Key::NUM_LOCK},
    {VK_SCROLL, Key::SCROLL_LOCK},
};

// Maps by offset, so the toolkit's codes must run consecutively from firstCode: '7' lies 7 past
// '0' and gives DIGIT_0 + 7. A key outside the range gives -1.
int32_t InRange(int32_t key, int32_t first, int32_t last, Key firstCode) {
    return key >= first && key <= last ? static_cast<int32_t>(firstCode) + (key - first) : -1;
}

}  // namespace

int32_t TranslateKey(int32_t virtualKey) {
    for (const auto& [key, code] : kKeys) {
        if (key == virtualKey) {
            return static_cast<int32_t>(code);
        }
    }
    // The three ranges do not overlap, so at most one entry is not -1.
    for (const int32_t code : {InRange(virtualKey, '0', '9', Key::DIGIT_0), InRange(virtualKey, 'A', 'Z', Key::A),
                               InRange(virtualKey, VK_F1, VK_F12, Key::F1)}) {
        if (code >= 0) {
            return code;
        }
    }
    return static_cast<int32_t>(Key::NONE);
}

int32_t TranslateButton(int32_t button) {
    switch (button) {
        case 2:
            return 1;
        case 4:
            return 2;
        default:
            return 0;
    }
}

}  // namespace zubo::mirelui
