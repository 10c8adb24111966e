#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/utils/i_base.h"

namespace zubo::toolkit {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// Modifier bits of key and mouse events; the lock bits are set while the lock is on.
enum Modifier : uint32_t {
    kModLeftShift = 0x0001,
    kModRightShift = 0x0002,
    kModLeftControl = 0x0040,
    kModRightControl = 0x0080,
    kModLeftAlt = 0x0100,
    kModRightAlt = 0x0200,
    kModLeftWindows = 0x0400,
    kModRightWindows = 0x0800,
    kModNumLock = 0x1000,
    kModCapsLock = 0x2000,
    kModScrollLock = 0x4000,
};

class InputEvent : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 6008;
    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "InputEvent"; }
};

class KeyEvent final : public InputEvent {
public:
    static constexpr int32_t kTypeId = 6009;
    enum Kind : int32_t { kReleased = 0, kPressed = 1 };

    KeyEvent(int32_t kind, int32_t key, uint32_t modifiers, uint8_t repeat)
        : kind(kind), key(key), modifiers(modifiers), repeat(repeat) {}
    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "KeyEvent"; }

    int32_t kind;
    int32_t key;  // the system's virtual-key code
    uint32_t modifiers;
    uint8_t repeat;  // the key was already down
};

class CharEvent final : public InputEvent {
public:
    static constexpr int32_t kTypeId = 6037;

    explicit CharEvent(char32_t code) : code(code) {}
    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "CharEvent"; }

    // One UTF-16 code unit, or a whole code point where the window was handed one (WM_UNICHAR).
    char32_t code;
};

class MouseEvent final : public InputEvent {
public:
    static constexpr int32_t kTypeId = 6010;
    enum Kind : int32_t { kClick = 0, kDrag = 1, kMove = 4, kPress = 5, kRelease = 6, kWheel = 7 };
    enum Button : int32_t { kLeft = 1, kRight = 2, kMiddle = 4, kNoButton = -1 };

    MouseEvent(int32_t kind, int32_t button, int32_t x, int32_t y, uint32_t modifiers, int32_t clicks,
               int32_t wheelDelta)
        : kind(kind), button(button), x(x), y(y), modifiers(modifiers), clicks(clicks), wheelDelta(wheelDelta) {}
    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "MouseEvent"; }

    int32_t kind;
    int32_t button;
    int32_t x;
    int32_t y;
    uint32_t modifiers;
    int32_t clicks;      // 1 or 2 for a click, else 0
    int32_t wheelDelta;  // 120 per notch
};

// A touch: its id and where it is, in integer pixels, with what the touch platforms report beside.
struct Touch {
    int32_t id = 0;
    Point position;
    Point previous;
    int32_t tapCount = 0;
    bool primary = false;
    int32_t phase = 0;
    float pressure = 0.0f;
    float timestamp = 0.0f;
};

using TouchList = std::vector<std::shared_ptr<Touch>>;

// Touch, gesture and virtual-keyboard events come from other platforms and from the gesture
// recogniser; this window routes them but does not make them.
class TouchEvent final : public InputEvent {
public:
    static constexpr int32_t kTypeId = 6011;
    enum Kind : int32_t { kBegan = 0, kCancelled = 1, kEnded = 2, kMoved = 3 };

    explicit TouchEvent(int32_t kind) : kind(kind) {}
    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "TouchEvent"; }

    int32_t kind;
    TouchList touches;
};

class GestureEvent final : public InputEvent {
public:
    static constexpr int32_t kTypeId = 6033;
    enum Kind : int32_t { kBegan = 0, kEnded = 1, kChanged = 2, kRecognized = 3 };

    // Gesture types of the platforms' recognisers.
    enum Type : int32_t { kTap = 0x10, kDoubleTap = 0x80 };

    explicit GestureEvent(int32_t kind) : kind(kind) {}
    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "GestureEvent"; }

    int32_t kind;
    int32_t type = 0;
    int32_t state = 0;
    int32_t touchCount = 0;
    float x = 0.0f;  // where the gesture is, in pixels
    float y = 0.0f;
    float scale = 1.0f;
    float rotation = 0.0f;
    float velocity = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    int32_t direction = 0;
};

class VirtualKeyboardEvent final : public InputEvent {
public:
    static constexpr int32_t kTypeId = 6036;
    enum Kind : int32_t { kShow = 0, kHide = 1 };

    VirtualKeyboardEvent(int32_t kind, std::string first, std::string second)
        : kind(kind), first(std::move(first)), second(std::move(second)) {}
    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "VirtualKeyboardEvent"; }

    int32_t kind;
    std::string first;
    std::string second;
};

class GamepadEvent final : public InputEvent {
public:
    static constexpr int32_t kTypeId = 6039;
    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "GamepadEvent"; }

    int32_t pad = 0;
    int32_t kind = 0;
    bool pressed = false;
    float axisX = 0.0f;
    float axisY = 0.0f;
    int32_t button = 0;
    int32_t value = 0;
};

}  // namespace zubo::toolkit
