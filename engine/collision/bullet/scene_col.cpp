/*
 * Runs one Bullet dynamics world and keeps the lists of what lives in it. Step frees newly placed
 * ragdolls from overlaps, runs the queued commands and then simulates; PostStep follows a finished
 * step and passes the results on to ragdolls, vehicles and characters. Objects and characters are
 * held by counted reference, while vehicles and ragdolls are bare pointers that must be taken out
 * before they die. Adding or removing objects and characters is refused while a step runs;
 * QueueCommand hands over work for the start of the next one.
 */
#include "engine/collision/bullet/scene_col.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btNNCGConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>

#include "engine/collision/bullet/bullet_vehicle.h"
#include "engine/collision/bullet/col_debug_draw.h"
#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/frame_conversion.h"
#include "engine/collision/bullet/ragdoll.h"
#include "engine/collision/bullet/scene_character.h"
#include "engine/collision/bullet/script_scope.h"
#include "engine/utils/log_front.h"

namespace zubo::collision {
namespace {

// At most 8 / 60, about 0.133 s, is simulated per Step. A dt of 0.055 runs 3 substeps and carries
// the remainder over; a dt of 0.5 asks for 30, runs 8 and loses the rest, so the world slows down
// instead of falling ever further behind.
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

// The world is built from pointers to the other members, so the class must declare them in this
// order: members are initialised in declaration order and destroyed in reverse, the world ahead of
// what it uses.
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
    // Without this callback, ghost objects in the world would never learn what overlaps them.
    broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairs.get());
    probe->setCollisionShape(probeShape.get());
}

SceneCol::~SceneCol() = default;

// Needs a heap-made scene, which no one may touch after the call. The order matters: queued
// commands run while their ragdolls are still bound, and vehicles and ragdolls are told while the
// world still stands. Both loops walk copies, as the calls may unbind entries.
void SceneCol::Destroy() {
    // No step of the physics thread may still run in it.
    system.WaitPhysics();
    scriptWrapper.Detach();
    RemoveDebugDrawer();
    RunCommands();
    for (BulletVehicle* vehicle : std::vector<BulletVehicle*>(boundVehicles))
        vehicle->OnWorldDestroyed();
    // Their joints leave before their parts, which the object pass below would take with them.
    for (Ragdoll* ragdoll : std::vector<Ragdoll*>(boundRagdolls))
        ragdoll->OnWorldDestroyed();
    RemoveAllObjects();
    system.RemoveScene(this);
    delete this;
}

// Makes no busy check itself, so the caller has to make sure that no step runs; Destroy waits for
// that. Release comes last for each object, as it may give up the final reference.
void SceneCol::RemoveAllObjects() {
    for (ColObject* object : objects) {
        world->removeRigidBody(object);
        object->OnRemovedFromScene(*world);
        object->Release();
    }
    objects.clear();
    // The list is emptied first: a character's last reference may run script code.
    std::vector<SceneCharacter*> leaving;
    leaving.swap(characters);
    for (SceneCharacter* character : leaving) {
        character->RemoveFromWorld(*this);
        character->DropReference();
    }
}

void SceneCol::AddVehicle(BulletVehicle* vehicle) {
    if (vehicle == nullptr || vehicle->GetRaycastVehicle() == nullptr ||
        std::find(vehicles.begin(), vehicles.end(), vehicle) != vehicles.end())
        return;
    world->addAction(vehicle->GetRaycastVehicle());
    vehicles.push_back(vehicle);
}

void SceneCol::RemoveVehicle(BulletVehicle* vehicle) {
    const auto found = std::find(vehicles.begin(), vehicles.end(), vehicle);
    if (found == vehicles.end())
        return;
    world->removeAction(vehicle->GetRaycastVehicle());
    vehicles.erase(found);
}

void SceneCol::AddRagdoll(Ragdoll* ragdoll) {
    if (ragdoll != nullptr && std::find(ragdolls.begin(), ragdolls.end(), ragdoll) == ragdolls.end())
        ragdolls.push_back(ragdoll);
}

void SceneCol::RemoveRagdoll(Ragdoll* ragdoll) {
    ragdolls.erase(std::remove(ragdolls.begin(), ragdolls.end(), ragdoll), ragdolls.end());
}

void SceneCol::UpdateRagdolls() {
    for (Ragdoll* ragdoll : ragdolls)
        ragdoll->Update();
}

// Bound ragdolls belong to this world whether or not they are in it; the ragdolls list has just
// those added for simulation. Binding is what lets Destroy reach them and what IsRagdollBound
// answers from, so a ragdoll must unbind before it is deleted.
void SceneCol::BindRagdoll(Ragdoll* ragdoll) {
    if (std::find(boundRagdolls.begin(), boundRagdolls.end(), ragdoll) == boundRagdolls.end())
        boundRagdolls.push_back(ragdoll);
}

void SceneCol::UnbindRagdoll(Ragdoll* ragdoll) {
    boundRagdolls.erase(std::remove(boundRagdolls.begin(), boundRagdolls.end(), ragdoll), boundRagdolls.end());
}

bool SceneCol::IsRagdollBound(const Ragdoll* ragdoll) const {
    return std::find(boundRagdolls.begin(), boundRagdolls.end(), ragdoll) != boundRagdolls.end();
}

void SceneCol::BindVehicle(BulletVehicle* vehicle) {
    if (std::find(boundVehicles.begin(), boundVehicles.end(), vehicle) == boundVehicles.end())
        boundVehicles.push_back(vehicle);
}

void SceneCol::UnbindVehicle(BulletVehicle* vehicle) {
    boundVehicles.erase(std::remove(boundVehicles.begin(), boundVehicles.end(), vehicle), boundVehicles.end());
}

// Searches the vehicles added to the simulation, so one that is merely bound is not found.
BulletVehicle* SceneCol::FindVehicleById(uint16_t id) const {
    for (BulletVehicle* vehicle : vehicles) {
        if (vehicle->GetUserData().id == id)
            return vehicle;
    }
    return nullptr;
}

// The reference is taken before AddToWorld, so the character cannot die during it. Null, a busy
// world and a second add all return false and take no reference.
bool SceneCol::AddCharacter(SceneCharacter* character) {
    if (character == nullptr || RefusedWhileBusy("Physics is simulating!"))
        return false;
    if (std::find(characters.begin(), characters.end(), character) != characters.end())
        return false;
    character->HoldReference();
    character->AddToWorld(*this);
    characters.push_back(character);
    return true;
}

bool SceneCol::RemoveCharacter(SceneCharacter* character) {
    if (character == nullptr || RefusedWhileBusy("Physics is simulating!"))
        return false;
    const auto found = std::find(characters.begin(), characters.end(), character);
    if (found == characters.end())
        return false;
    // Off the list first and the reference dropped last, since that may destroy the character.
    characters.erase(found);
    character->RemoveFromWorld(*this);
    character->DropReference();
    return true;
}

// True during this world's simulation and also while the system has a step in progress. The
// acquire load pairs with the release stores in Step.
bool SceneCol::IsBusy() const { return simulating.load(std::memory_order_acquire) || system.IsStepInProgress(); }

bool SceneCol::RefusedWhileBusy(const char* message) const {
    if (!IsBusy())
        return false;
    common::LogError("%s", message);
    return true;
}

// The ragdoll loop stops at the first one without a pending check, which works because AddRagdoll
// appends: in {old, old, new1, new2} it visits new2, then new1, and stops. Checks and commands
// both come before the flag is raised, as they may move bodies and CheckStuck gives up on a
// simulating world.
void SceneCol::Step(float dt) {
    lastStepTime = dt;
    // Ragdolls added since the last step are freed from what they were placed in, newest first.
    for (auto it = ragdolls.rbegin(); it != ragdolls.rend() && (*it)->IsStuckCheckPending(); ++it)
        (*it)->CheckStuck();
    RunCommands();
    simulating.store(true, std::memory_order_release);
    world->stepSimulation(dt, kMaxSubSteps, kFixedSubStep);
    simulating.store(false, std::memory_order_release);
}

void SceneCol::PostStep() {
    // Contacts are copied out first, as the calls below may remove bodies and with them the
    // manifolds.
    if (!interestIds.empty())
        RecordInterestContacts();
    for (Ragdoll* ragdoll : std::vector<Ragdoll*>(ragdolls))
        ragdoll->PostStep();
    // Scripts change vehicles under the interpreter lock, so their updates take it too.
    if (!vehicles.empty()) {
        RunInScriptScope([this] {
            for (BulletVehicle* vehicle : std::vector<BulletVehicle*>(vehicles))
                vehicle->Update();
        });
    }
    // A callback may add or remove characters: the pass walks a copy, each held for its call.
    const std::vector<SceneCharacter*> stepped = characters;
    // All are held before the first callback: if the first character's callback removes the third,
    // the third still exists when its turn comes.
    for (SceneCharacter* character : stepped)
        character->HoldReference();
    for (SceneCharacter* character : stepped)
        character->PostStep();
    for (SceneCharacter* character : stepped)
        character->DropReference();
}

// Each entry is a flat run of pairs, the other body's id and then the manifold index. If object 7
// touches 12 in manifold 3 and 9 in manifold 5, its list is {12, 3, 9, 5}. When both ids are of
// interest, the contact is listed under each.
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
    // Takes the ids and skips the manifold indices: {12, 3, 9, 5} appends 12 and 9. out is not
    // cleared first, and an id comes twice if it was recorded from two manifolds.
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
    // Without this setting Bullet picks group and mask from whether the body is static or
    // kinematic, and the ones set on the object, such as a ragdoll part's, have no effect.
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

// A body still in another world is not moved: AddObject refuses it for its broadphase handle, and
// it is only activated.
void SceneCol::EnableBody(world::ICollisionBody* body) {
    auto* object = dynamic_cast<ColObject*>(body);
    if (object == nullptr)
        return;
    if (object->GetSceneCol() != this)
        AddObject(object);
    object->activate(true);
}

// Raw bodies get no reference, no busy check and no place in objects, so the caller keeps them
// alive and calls this between steps.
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

// An estimate from fixed sizes, not from sizeof. Ten objects in a list of capacity 16, with no
// pairs, commands or ragdoll slots, give 7120 + 64 + 376 + 76 = 7636 bytes.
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
    bytes += kSlotBytes * ragdolls.capacity();
    return static_cast<int32_t>(bytes);
}

// Can be called during a step, as it touches nothing but the locked queue. The command must not be
// null, and it belongs to the queue until RunCommands frees it.
void SceneCol::QueueCommand(Command* command) {
    common::ScopedLock hold(&commandLock);
    commands.push_back(command);
}

// A command whose Execute returns false stays in its place and is tried again at the next run. The
// lock is held throughout, so other threads that queue work wait until the run ends.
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
