#pragma once

#include "engine/math3d/vector3.h"

namespace zubo::world {

class INodeScene;

// One sphere that vegetation bends around.
class ISfxVegHitter {
public:
    virtual void SetPosition(const Vector3& position) = 0;
    virtual void SetRadius(float radius) = 0;

protected:
    ~ISfxVegHitter() = default;
};

// Where effects take vegetation hitters and register them with a scene's vegetation. The program has
// none until the vegetation's hitters exist; a collision effect then keeps no hitter. Main thread.
class ISfxVegHitters {
public:
    // Null when no hitter can be had.
    virtual ISfxVegHitter* New() = 0;
    // Unregisters the hitter and gives it back.
    virtual void Delete(ISfxVegHitter* hitter) = 0;
    virtual void Add(INodeScene* scene, ISfxVegHitter* hitter) = 0;
    virtual void Remove(INodeScene* scene, ISfxVegHitter* hitter) = 0;

protected:
    ~ISfxVegHitters() = default;
};

// Installs the hitters (null: none) and returns the previous ones.
ISfxVegHitters* SetSfxVegHitters(ISfxVegHitters* hitters);
ISfxVegHitters* GetSfxVegHitters();

}  // namespace zubo::world
