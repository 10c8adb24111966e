/*
 * Answers type queries for the input events through one template; each override passes its own
 * static type, which supplies the id to match.
 */
#include "engine/client/events/input_events.h"

namespace zubo::toolkit {

namespace {

// Every event is an IBase and an InputEvent besides its own kind.
template <typename Event>
void* FaceOf(Event* event, int32_t typeId) {
    // The result is an untyped pointer, so the cast to the requested base happens here, where the
    // event's type is still known. The caller must cast it back to exactly the type it asked for.
    // A KeyEvent asked for MouseEvent's id answers null.
    if (typeId == Event::kTypeId) {
        return event;
    }
    if (typeId == InputEvent::kTypeId) {
        return static_cast<InputEvent*>(event);
    }
    return typeId == foundation::IBase::kTypeId ? static_cast<foundation::IBase*>(event) : nullptr;
}

}  // namespace

void* InputEvent::QueryType(int32_t typeId) { return FaceOf(this, typeId); }
void* KeyEvent::QueryType(int32_t typeId) { return FaceOf(this, typeId); }
void* CharEvent::QueryType(int32_t typeId) { return FaceOf(this, typeId); }
void* MouseEvent::QueryType(int32_t typeId) { return FaceOf(this, typeId); }
void* TouchEvent::QueryType(int32_t typeId) { return FaceOf(this, typeId); }
void* GestureEvent::QueryType(int32_t typeId) { return FaceOf(this, typeId); }
void* VirtualKeyboardEvent::QueryType(int32_t typeId) { return FaceOf(this, typeId); }
void* GamepadEvent::QueryType(int32_t typeId) { return FaceOf(this, typeId); }

}  // namespace zubo::toolkit
