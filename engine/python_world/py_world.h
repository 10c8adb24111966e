#pragma once

#include "engine/world/interface/i_py_world.h"

namespace zubo::world {

// The world's script types as other modules ask for them; null for a type the module has not made
// (the drawable kinds are not built yet).
class PyWorld final : public IPyWorld {
public:
    static PyWorld& Instance();

    PyTypeObject* GetSpaceObjectType() override;
    PyTypeObject* GetVisibleObjectType() override { return nullptr; }
    PyTypeObject* GetSceneType() override;
    PyTypeObject* GetModelType() override { return nullptr; }
    PyTypeObject* GetPrimitivesType() override { return nullptr; }
};

}  // namespace zubo::world
