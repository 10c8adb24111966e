#pragma once

#include "engine/world/scene/i_py_world.h"

namespace zubo::world {

// The world's script types as other modules ask for them. It keeps nothing itself: the types belong
// to the world bindings, which are not part of the program yet, so each answer is null.
class PyWorld final : public IPyWorld {
public:
    static PyWorld& Instance();

    PyTypeObject* GetSpaceObjectType() override { return nullptr; }
    PyTypeObject* GetVisibleObjectType() override { return nullptr; }
    PyTypeObject* GetSceneType() override { return nullptr; }
    PyTypeObject* GetModelType() override { return nullptr; }
    PyTypeObject* GetPrimitivesType() override { return nullptr; }
};

}  // namespace zubo::world
