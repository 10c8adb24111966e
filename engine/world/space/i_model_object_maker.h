#pragma once

#include "engine/world/space/i_space_object.h"

namespace zubo::common {
class AsyncData;
}

namespace zubo::world {

// The world's side of the objects a model makes for its sockets: synchronous creation of the object
// a bound-object entry names (path, the entry's loaded template, shown or not), creation in the
// background, and starting or stopping a speaker. Absent, models make no socket objects.
class IModelObjectMaker {
public:
    virtual ~IModelObjectMaker() = default;
    // Null when the object cannot be made; the caller owns what it gets. Main thread.
    virtual ISpaceObject* CreateObject(const char* path, common::AsyncData* loadedTemplate, bool visible) = 0;
    // The loaded data an object of the path is made from, with a reference for the caller; null when
    // the path needs none or it does not load. Bound-object loads call it on the asynchronous loader's
    // worker, so it touches no main-thread state.
    virtual common::AsyncData* LoadTemplate(const char*) { return nullptr; }
    // The task that makes the object in the background, which the caller gives back with its
    // `Release`; null when the world makes objects only at once.
    virtual common::AsyncData* StartObject(const char*, common::AsyncData*, bool) { return nullptr; }
    // The object a loaded task made, handed over once (the caller owns it); null otherwise.
    virtual ISpaceObject* TakeObject(common::AsyncData&) { return nullptr; }
    virtual void PlaySpeaker(ISpaceObject& speaker, bool play) = 0;
};

// Process-wide; the world sets it on the main thread, bound-object loads read it on the loader's worker.
// Null clears it.
void SetModelObjectMaker(IModelObjectMaker* maker);
IModelObjectMaker* GetModelObjectMaker();

}  // namespace zubo::world
