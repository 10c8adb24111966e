#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/collision/bullet/col_result.h"
#include "engine/collision/interface/i_scene_col.h"
#include "engine/collision/interface/script_wrapper_slot.h"
#include "engine/utils/critical_section.h"
#include "engine/world/space/i_scene_content_host.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btHashedOverlappingPairCache;
class btRigidBody;
class btSphereShape;
class btTypedConstraint;
class btConstraintSolver;

namespace zubo::collision {

class ColDebugDraw;
class ColObject;
class BulletVehicle;
class ColSystem;
class SceneCharacter;
class Ragdoll;

// The physics world of one scene: a Bullet dynamics world with the collision objects placed in it,
// queries into one reused result, impulse and explosion commands queued for the start of the next step,
// and the contacts of objects of interest. It is also the world's collision world of the scene, into
// which models and scene nodes put their bodies. Main thread, but for Step on the physics thread.
class SceneCol final : public ISceneCol, public world::ICollisionWorld {
public:
    // A command queued between steps; the step runs it and frees it once it answers done.
    class Command {
    public:
        virtual ~Command() = default;
        // Applies the command; whether it is done.
        bool Execute(SceneCol& scene) {
            Apply(scene);
            return true;
        }
        virtual void Apply(SceneCol& scene) = 0;
        // Back to the pool it came from.
        virtual void Free() = 0;
    };

    explicit SceneCol(ColSystem& system);

    void Destroy() override;
    void RemoveAllObjects() override;
    void Step(float dt) override;
    void PostStep() override;
    bool AddObject(IColObject* object) override;
    bool RemoveObject(IColObject* object) override;
    int32_t GetObjectCount() const override { return static_cast<int32_t>(objects.size()); }
    IColObject* GetObject(int32_t index) const override;
    void SetGravity(const Vector3& gravity) override;
    Vector3 GetGravity() const override;
    IColResult& HitByRay(const Vector3& from, const Vector3& to, uint32_t colour, uint16_t mask, uint16_t group,
                         FilterType filter) override;
    IColResult& SweepTest(IColObject& object, const Vector3& from, const Vector3& to, uint16_t mask, uint16_t group,
                          uint32_t colour, FilterType filter) override;
    IColResult& SweepIntersect(IColObject& object, const Vector3& from, const Vector3& to, uint16_t mask,
                               uint16_t group, FilterType filter) override;
    IColResult& StaticTest(IColObject& object, uint16_t mask, uint16_t group, FilterType filter) override;
    void ApplyImpulse(const Vector3& centre, const Vector3& halfExtents, const Vector3& impulse) override;
    void Explode(const Vector3& centre, float radius, float strength) override;
    int32_t GetWorldObjectCount() const override;
    int32_t GetMemorySize() const override;
    void AddInterestId(uint16_t id) override { interestIds.insert(id); }
    void DelInterestId(uint16_t id) override { interestIds.erase(id); }
    void GetInterestContacts(uint16_t id, std::vector<uint32_t>& out) const override;
    void GetInterestContactInfos(uint16_t id, std::vector<uint32_t>& out) const override;
    IColObject* FindObjectById(uint16_t id) const override;
    bool Save(const char* path, bool append) override;
    void Load(const char* path, const Vector3& offset) override;
    void DebugDraw() override;
    void SetDrawing(bool on) override;
    bool IsDrawing() const override { return drawing; }
    void SetDrawingCenter(const Vector3& centre) override;
    void SetDrawingRadius(float radius) override;
    void GetDrawingArea(Vector3& centre, float& radius) const override;
    // Installs none; the flag stays.
    void RemoveDebugDrawer();
    ColDebugDraw* GetDebugDrawer() const { return drawer.get(); }

    // The world's collision world of the scene: bodies of models and scene nodes.
    void AddBody(world::ICollisionBody* body) override;
    void RemoveBody(world::ICollisionBody* body) override;
    // Puts the body back when it is out and wakes it.
    void EnableBody(world::ICollisionBody* body) override;

    // Characters, each held by one reference while listed; false for one already in (or a busy world).
    bool AddCharacter(SceneCharacter* character);
    bool RemoveCharacter(SceneCharacter* character);
    int32_t GetCharacterCount() const { return static_cast<int32_t>(characters.size()); }

    // Vehicles: their library action in the world, updated at each post-step; not held.
    void AddVehicle(BulletVehicle* vehicle);
    void RemoveVehicle(BulletVehicle* vehicle);
    // Every vehicle made over this world, added or not: told when the world goes.
    void BindVehicle(BulletVehicle* vehicle);
    void UnbindVehicle(BulletVehicle* vehicle);
    // The listed vehicle whose chassis has that object id, or null.
    BulletVehicle* FindVehicleById(uint16_t id) const;

    // Ragdolls: the enabled ones are listed and stepped; every one over this world is bound, told when
    // the world goes.
    void AddRagdoll(Ragdoll* ragdoll);
    void RemoveRagdoll(Ragdoll* ragdoll);
    void UpdateRagdolls();
    int32_t GetRagdollCount() const { return static_cast<int32_t>(ragdolls.size()); }
    void BindRagdoll(Ragdoll* ragdoll);
    void UnbindRagdoll(Ragdoll* ragdoll);
    bool IsRagdollBound(const Ragdoll* ragdoll) const;
    // Inside the library's step only.
    bool IsSimulating() const { return simulating.load(std::memory_order_acquire); }

    // Raw library bodies and constraints (ragdolls, vehicles), with the library's default filter.
    void AddRigidBody(btRigidBody* body);
    void RemoveRigidBody(btRigidBody* body);
    void AddConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies);
    void RemoveConstraint(btTypedConstraint* constraint);
    btDiscreteDynamicsWorld& GetDynamicsWorld() const { return *world; }
    // The time the last step advanced.
    float GetLastStepTime() const { return lastStepTime; }

    // The world's one script object; detached as the world goes.
    ScriptWrapperSlot& GetScriptWrapper() { return scriptWrapper; }

    // Runs at the start of the next step, after the commands queued before it; any thread.
    void QueueCommand(Command* command);
    // A moved object's broadphase bounds, so that queries see it before the next step.
    void RefreshBounds(ColObject& object);
    // What the commands do when they run.
    void ApplyImpulseSync(const Vector3& centre, const Vector3& halfExtents, const Vector3& impulse);
    void ApplyImpulseSync(const Vector3& centre, float radius, float strength);

private:
    ~SceneCol() override;
    // True inside the library's step and, with the physics thread, from its start to the wait for it.
    bool IsBusy() const;
    bool RefusedWhileBusy(const char* message) const;
    // Clears the result; the object of a query about one, or null when it is none of ours or the world steps.
    ColObject* StartObjectQuery(IColObject& source);
    void RunCommands();
    void RecordInterestContacts();

    ColSystem& system;
    std::vector<ColObject*> objects;
    std::vector<BulletVehicle*> vehicles;
    std::vector<Ragdoll*> ragdolls;
    std::vector<Ragdoll*> boundRagdolls;
    std::vector<BulletVehicle*> boundVehicles;
    std::vector<SceneCharacter*> characters;
    // Declared so that the world goes first and the pair cache and its ghost callback last.
    std::unique_ptr<btHashedOverlappingPairCache> pairCache;
    std::unique_ptr<btGhostPairCallback> ghostPairs;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    // The explosions' sphere, placed at each explosion.
    std::unique_ptr<btSphereShape> probeShape;
    std::unique_ptr<btCollisionObject> probe;
    ColResult result;
    float lastStepTime = 0.0f;
    std::atomic<bool> simulating{false};
    mutable common::CriticalSection commandLock;
    std::deque<Command*> commands;
    std::set<uint16_t> interestIds;
    std::map<uint16_t, std::vector<uint32_t>> interestContacts;
    ScriptWrapperSlot scriptWrapper;
    bool drawing = false;
    std::unique_ptr<ColDebugDraw> drawer;
};

}  // namespace zubo::collision
