#pragma once

#include <cstdint>

typedef struct _object PyObject;

namespace zubo::terrain {

// The head of the terrain's script object as the engine reaches it without the interpreter: the object
// header, the weak-reference list and the hook that clears the object's terrain.
struct TerrainScriptHead {
    intptr_t refCount;
    void* type;
    PyObject* weakReferences;
    void (*detach)(PyObject* self);
};

// Clears the script object's terrain through its hook; nothing for null.
inline void DetachTerrainScript(PyObject* object) {
    auto* head = reinterpret_cast<TerrainScriptHead*>(object);
    if (head != nullptr && head->detach != nullptr)
        head->detach(object);
}

}  // namespace zubo::terrain
