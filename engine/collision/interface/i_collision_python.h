#pragma once

typedef struct _object PyObject;

namespace zubo::collision {

class IColObject;
class ISceneCol;

// The collision script module's bridge for other engine modules ("ICollision_Python_1_0"). Main thread,
// under the interpreter lock.
class ICollisionPython {
public:
    // A new collision.scene_col over the world, which it does not own; null with the script error set.
    virtual PyObject* WrapSceneCol(ISceneCol* scene) = 0;
    // The collision object of a collision.col_object (or of a subtype); null for anything else.
    virtual IColObject* UnwrapColObject(PyObject* object) = 0;
    // A collision.scene_col forgets its world, which it then never destroys; anything else is ignored.
    virtual void ReleaseSceneCol(PyObject* object) = 0;

protected:
    virtual ~ICollisionPython() = default;
};

}  // namespace zubo::collision
