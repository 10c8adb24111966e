#pragma once

#include <memory>

#include "engine/collision/bullet/scene_character.h"
#include "engine/collision/interface/i_character.h"
#include "engine/python/py_object_plus.h"

class btConvexShape;
class btPairCachingGhostObject;

namespace zubo::collision {

class CharacterController;
class ColObject;

// collision.Character: a ghost capsule (or sphere) stepped by its controller in a scene world, and the script
// object that steers it. Owns the ghost, the shape and the controller, and one reference to each script
// callable it holds. A scene world holds a reference while the character is in it; the script callbacks
// run from PostStep on the main thread. Main thread, under the interpreter lock, while the world does not
// step.
class Character final : public python::PyObjectPlus, public ICharacter, public SceneCharacter {
public:
    // A sphere (of radius `height`) instead of a capsule when sphere is not 0.
    Character(float radius, float height, float stepHeight, int sphere);
    ~Character() override;

    // ICharacter.
    void setPosition(const Vector3& position) override;
    Vector3 getPosition() const override;
    void setWalkDirection(const Vector3& direction) override;
    void setVelocityForTimeInterval(const Vector3& velocity, float seconds) override;
    bool canJump() const override;
    void jump() override;
    bool onGround() const override;
    void setFallSpeed(float speed) override;
    void setJumpSpeed(float speed) override;
    void setMaxJumpHeight(float height) override;
    void setGravity(float gravity) override;
    float getGravity() const override;
    void setMaxSlope(float radians) override;
    float getMaxSlope() const override;
    void reset() override;

    // SceneCharacter.
    void AddToWorld(SceneCol& scene) override;
    void RemoveFromWorld(SceneCol& scene) override;
    void PostStep() override;
    void HoldReference() override;
    void DropReference() override;

    // Whether the ghost touches anything the group and mask pass where it stands.
    bool staticTest(int group, int mask) const;
    struct PairContact {
        bool hit = false;
        Vector3 point{0.0f, 0.0f, 0.0f};
        Vector3 normal{0.0f, 0.0f, 0.0f};
    };
    PairContact staticPairTest(ColObject& object, int group, int mask) const;
    struct SweepResult {
        bool hit = false;
        Vector3 point{0.0f, 0.0f, 0.0f};
        Vector3 normal{0.0f, 1.0f, 0.0f};
        float fraction = 1.0f;
    };
    SweepResult sweepTest(const Vector3& start, const Vector3& motion) const;
    void ignoreCollision(ColObject& object, bool ignore);

    // Callables, or null to clear; each holds a reference of its own.
    void setPositionChangedCallback(PyObject* callable);
    void setOnJumpCallback(PyObject* callable);
    void setOnTouchGroundCallback(PyObject* callable);
    void setOnFallCallback(PyObject* callable, float threshold);

    uint16_t GetFilter() const { return filter; }
    uint16_t GetGroup() const { return group; }
    void SetFilter(uint16_t value);
    void SetGroup(uint16_t value);
    bool IsInWorld() const { return inWorld; }
    CharacterController& GetController() const { return *controller; }
    btPairCachingGhostObject& GetGhost() const { return *ghost; }
    btConvexShape& GetShape() const { return *shape; }
    float GetRadius() const { return radius; }
    float GetHeight() const { return height; }

    // The script type, made ready once a process.
    static PyTypeObject* Type();

private:
    struct HeldCallable;
    struct FallCallable;
    // Reports a position that moved more than a tenth of a millimetre on some axis since the last report.
    void updatePosition();

    std::unique_ptr<CharacterController> controller;
    std::unique_ptr<btPairCachingGhostObject> ghost;
    std::unique_ptr<btConvexShape> shape;
    float radius;
    float height;
    float stepHeight;
    SceneCol* world = nullptr;
    Vector3 lastPosition{0.0f, 0.0f, 0.0f};
    bool inWorld = false;
    uint16_t filter = 3;
    uint16_t group = 32;
    std::unique_ptr<HeldCallable> positionCallback;
    std::unique_ptr<HeldCallable> jumpCallback;
    std::unique_ptr<FallCallable> fallCallback;
};

// The character a script object is, when it is exactly a collision.Character; null otherwise.
Character* CharacterOfScript(PyObject* object);
// Readies the type and adds it to the module as `Character`.
bool AddCharacterType(PyObject* module);

}  // namespace zubo::collision
