/*
 * Answers type queries for the input events: each class passes itself and the requested id to
 * foundation::FaceOf, naming its own type and the InputEvent base.
 */
#include "engine/client/interface/input_events.h"

namespace zubo::toolkit {

void* InputEvent::QueryType(int32_t typeId) { return foundation::FaceOf<InputEvent, InputEvent>(this, typeId); }

void* KeyEvent::QueryType(int32_t typeId) { return foundation::FaceOf<KeyEvent, InputEvent>(this, typeId); }

void* CharEvent::QueryType(int32_t typeId) { return foundation::FaceOf<CharEvent, InputEvent>(this, typeId); }

void* MouseEvent::QueryType(int32_t typeId) { return foundation::FaceOf<MouseEvent, InputEvent>(this, typeId); }

void* TouchEvent::QueryType(int32_t typeId) { return foundation::FaceOf<TouchEvent, InputEvent>(this, typeId); }

void* GestureEvent::QueryType(int32_t typeId) { return foundation::FaceOf<GestureEvent, InputEvent>(this, typeId); }

// A new event class needs an override like these; without one it would inherit InputEvent's and be
// queried as a plain InputEvent.
void* VirtualKeyboardEvent::QueryType(int32_t typeId) {
    return foundation::FaceOf<VirtualKeyboardEvent, InputEvent>(this, typeId);
}

void* GamepadEvent::QueryType(int32_t typeId) { return foundation::FaceOf<GamepadEvent, InputEvent>(this, typeId); }

}  // namespace zubo::toolkit
