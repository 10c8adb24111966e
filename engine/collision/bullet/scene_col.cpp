#include "engine/collision/bullet/scene_col.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btNNCGConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>

#include "engine/collision/bullet/col_debug_draw.h"
#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/frame_conversion.h"
#include "engine/utils/log_front.h"

namespace zubo::collision {
namespace {

constexpr int kMaxSubSteps = 8;
constexpr btScalar kFixedSubStep = btScalar(1.0) / btScalar(60.0);
constexpr float kStepFriction = 0.8f;
constexpr int kCollisionPoolSize = 4096;

// Shared by every world, made with the first and kept for the whole process.
btDefaultCollisionConfiguration& SharedConfiguration() {
    static btDefaultCollisionConfiguration* configuration = [] {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = kCollisionPoolSize;
        info.m_defaultMaxCollisionAlgorithmPoolSize = kCollisionPoolSize;
        info.m_customCollisionAlgorithmMaxElementSize = 0;
        info.m_useEpaPenetrationAlgorithm = 1;
        return new btDefaultCollisionConfiguration(info);
    }();
    return *configuration;
}

}  // namespace

SceneCol::SceneCol(ColSystem& owner)
    : system(owner),
      pairCache(std::make_unique<btHashedOverlappingPairCache>()),
      ghostPairs(std::make_unique<btGhostPairCallback>()),
      broadphase(std::make_unique<btDbvtBroadphase>(pairCache.get())),
      dispatcher(std::make_unique<btCollisionDispatcher>(&SharedConfiguration())),
      solver(std::make_unique<btNNCGConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      &SharedConfiguration())),
      probeShape(std::make_unique<btSphereShape>(btScalar(1.0))),
      probe(std::make_unique<btCollisionObject>()) {
    world->getDispatchInfo().m_useContinuous = true;
    world->setLatencyMotionStateInterpolation(false);
    broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairs.get());
    probe->setCollisionShape(probeShape.get());
}

SceneCol::~SceneCol() = default;

void SceneCol::Destroy() {
    // No step of the physics thread may still run in it.
    system.WaitPhysics();
    scriptWrapper.Detach();
    RemoveDebugDrawer();
    RunCommands();
    RemoveAllObjects();
    system.RemoveScene(this);
    delete this;
}

void SceneCol::RemoveAllObjects() {
    for (ColObject* object : objects) {
        world->removeRigidBody(object);
        object->OnRemovedFromScene(*world);
        object->Release();
    }
    objects.clear();
}

bool SceneCol::IsBusy() const { return simulating.load(std::memory_order_acquire) || system.IsStepInProgress(); }

bool SceneCol::RefusedWhileBusy(const char* message) const {
    if (!IsBusy())
        return false;
    common::LogError("%s", message);
    return true;
}

void SceneCol::Step(float dt) {
    lastStepTime = dt;
    RunCommands();
    simulating.store(true, std::memory_order_release);
    world->stepSimulation(dt, kMaxSubSteps, kFixedSubStep);
    simulating.store(false, std::memory_order_release);
}

void SceneCol::PostStep() {
    if (!interestIds.empty())
        RecordInterestContacts();
}

void SceneCol::RecordInterestContacts() {
    interestContacts.clear();
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() <= 0)
            continue;
        const auto* a = static_cast<const ColUserData*>(manifold->getBody0()->getUserPointer());
        const auto* b = static_cast<const ColUserData*>(manifold->getBody1()->getUserPointer());
        if (a == nullptr || b == nullptr)
            continue;
        if (interestIds.contains(a->id)) {
            interestContacts[a->id].push_back(b->id);
            interestContacts[a->id].push_back(uint32_t(i));
        }
        if (interestIds.contains(b->id)) {
            interestContacts[b->id].push_back(a->id);
            interestContacts[b->id].push_back(uint32_t(i));
        }
    }
}

void SceneCol::GetInterestContacts(uint16_t id, std::vector<uint32_t>& out) const {
    if (!interestIds.contains(id))
        return;
    const auto found = interestContacts.find(id);
    if (found == interestContacts.end())
        return;
    for (size_t i = 0; i < found->second.size(); i += 2)
        out.push_back(found->second[i]);
}

void SceneCol::GetInterestContactInfos(uint16_t id, std::vector<uint32_t>& out) const {
    if (!interestIds.contains(id))
        return;
    const auto found = interestContacts.find(id);
    if (found != interestContacts.end())
        out.insert(out.end(), found->second.begin(), found->second.end());
}

bool SceneCol::AddObject(IColObject* source) {
    auto* object = dynamic_cast<ColObject*>(source);
    if (object == nullptr)
        return false;
    if (RefusedWhileBusy("Physics is simulating!"))
        return false;
    if (object->getCollisionShape() == nullptr) {
        common::LogError("collision object has no shape!");
        return false;
    }
    // Already in this world or another one.
    if (object->getBroadphaseHandle() != nullptr)
        return false;
    object->setFriction(kStepFriction);
    if (system.GetWriteMaskAndGroup())
        world->addRigidBody(object, object->GetGroup(), object->GetMask());
    else
        world->addRigidBody(object);
    objects.push_back(object);
    object->AddRef();
    object->OnAddedToScene(*this);
    return true;
}

bool SceneCol::RemoveObject(IColObject* source) {
    auto* object = dynamic_cast<ColObject*>(source);
    if (object == nullptr)
        return false;
    if (RefusedWhileBusy("Physics is simulating!"))
        return false;
    const auto found = std::find(objects.begin(), objects.end(), object);
    if (found == objects.end()) {
        // A body put in as a raw body still leaves; one of another world is left alone.
        if (world->getCollisionObjectArray().findLinearSearch(object) < world->getNumCollisionObjects())
            world->removeRigidBody(object);
        return false;
    }
    world->removeRigidBody(object);
    object->OnRemovedFromScene(*world);
    objects.erase(found);
    object->Release();
    return true;
}

IColObject* SceneCol::GetObject(int32_t index) const {
    return index >= 0 && index < GetObjectCount() ? objects[size_t(index)] : nullptr;
}

IColObject* SceneCol::FindObjectById(uint16_t id) const {
    for (ColObject* object : objects) {
        if (object->GetUserData().id == id)
            return object;
    }
    return nullptr;
}

void SceneCol::AddBody(world::ICollisionBody* body) { AddObject(dynamic_cast<ColObject*>(body)); }

void SceneCol::RemoveBody(world::ICollisionBody* body) { RemoveObject(dynamic_cast<ColObject*>(body)); }

void SceneCol::EnableBody(world::ICollisionBody* body) {
    auto* object = dynamic_cast<ColObject*>(body);
    if (object == nullptr)
        return;
    if (object->GetSceneCol() != this)
        AddObject(object);
    object->activate(true);
}

void SceneCol::AddRigidBody(btRigidBody* body) { world->addRigidBody(body); }

void SceneCol::RemoveRigidBody(btRigidBody* body) { world->removeRigidBody(body); }

void SceneCol::AddConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies) {
    world->addConstraint(constraint, disableCollisionsBetweenLinkedBodies);
}

void SceneCol::RemoveConstraint(btTypedConstraint* constraint) { world->removeConstraint(constraint); }

void SceneCol::RefreshBounds(ColObject& object) {
    if (!IsBusy() && object.getBroadphaseHandle() != nullptr)
        world->updateSingleAabb(&object);
}

void SceneCol::SetGravity(const Vector3& gravity) { world->setGravity(ToPhysics(gravity)); }

Vector3 SceneCol::GetGravity() const { return FromPhysics(world->getGravity()); }

int32_t SceneCol::GetWorldObjectCount() const { return world->getNumCollisionObjects(); }

int32_t SceneCol::GetMemorySize() const {
    constexpr size_t kObjectBytes = 712;
    constexpr size_t kSlotBytes = 4;
    constexpr size_t kWorldBytes = 376;
    constexpr size_t kPairBytes = 16;
    constexpr size_t kPairCacheBytes = 76;
    size_t bytes = kObjectBytes * objects.size() + kSlotBytes * objects.capacity() + kWorldBytes;
    bytes += kPairBytes * size_t(pairCache->getNumOverlappingPairs()) + kPairCacheBytes;
    {
        common::ScopedLock hold(&commandLock);
        bytes += kSlotBytes * commands.size();
    }
    return static_cast<int32_t>(bytes);
}

void SceneCol::QueueCommand(Command* command) {
    common::ScopedLock hold(&commandLock);
    commands.push_back(command);
}

void SceneCol::RunCommands() {
    common::ScopedLock hold(&commandLock);
    for (auto it = commands.begin(); it != commands.end();) {
        Command* command = *it;
        if (command->Execute(*this)) {
            command->Free();
            it = commands.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zubo::collision
