#pragma once

#include <cstdint>

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::world {

// The script types of the module `world` that other modules recognise world objects by
// ("IWorldPython_1_0"); null until the world bindings have made them.
class IScene;

class IPyWorld {
public:
    virtual ~IPyWorld() = default;
    virtual PyTypeObject* GetSpaceObjectType() = 0;
    virtual PyTypeObject* GetVisibleObjectType() = 0;
    virtual PyTypeObject* GetSceneType() = 0;
    virtual PyTypeObject* GetModelType() = 0;
    virtual PyTypeObject* GetPrimitivesType() = 0;
    // The engine scene of a world.scene object; null once that scene is gone.
    virtual IScene* GetSceneOfScript(PyObject* scene) = 0;
    // The highest display priority of the effects shown; 255 while nothing lowers it.
    virtual uint8_t GetSfxPriorityThreshold() = 0;
};

}  // namespace zubo::world
