#pragma once

#include "engine/world/i_space_object.h"

namespace zubo::common {
class AsyncData;
}

namespace zubo::world {

// The world's side of the objects a model makes for its sockets: synchronous creation of the object
// a bound-object entry names (path, the entry's loaded template, shown or not), and starting or
// stopping a speaker. Absent, models make no socket objects.
class IModelObjectMaker {
public:
    virtual ~IModelObjectMaker() = default;
    // Null when the object cannot be made; the caller owns what it gets.
    virtual ISpaceObject* CreateObject(const char* path, common::AsyncData* loadedTemplate, bool visible) = 0;
    virtual void PlaySpeaker(ISpaceObject& speaker, bool play) = 0;
};

// Process-wide; the world sets it. Null clears it. Main thread.
void SetModelObjectMaker(IModelObjectMaker* maker);
IModelObjectMaker* GetModelObjectMaker();

}  // namespace zubo::world
