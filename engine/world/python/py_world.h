#pragma once

#include "engine/world/interface/i_py_world.h"

namespace zubo::world {

// The world's script types as other modules ask for them; null for a type the module has not made
// (the primitives are not built yet).
class PyWorld final : public IPyWorld {
public:
    static PyWorld& Instance();

    PyTypeObject* GetSpaceObjectType() override;
    PyTypeObject* GetVisibleObjectType() override;
    PyTypeObject* GetSceneType() override;
    PyTypeObject* GetModelType() override;
    PyTypeObject* GetPrimitivesType() override { return nullptr; }
    IScene* GetSceneOfScript(PyObject* scene) override;
    uint8_t GetSfxPriorityThreshold() override { return sfxPriorityThreshold; }
    // No script sets it; the module's native side does.
    void SetSfxPriorityThreshold(uint8_t threshold) { sfxPriorityThreshold = threshold; }

private:
    uint8_t sfxPriorityThreshold = 255;
};

}  // namespace zubo::world
