/*
 * Walks a ghost shape through a Bullet world and tells script callables about its moves, jumps,
 * landings and falls. Settings go straight to the controller, which the world runs as an action
 * between AddToWorld and RemoveFromWorld; PostStep then takes the interpreter lock and turns what
 * the step changed into script calls. Warps, resets, world entry and PostStep share
 * updatePosition, which compares against lastPosition to decide whether a move is reported. The
 * static and sweep tests query the world from outside the step, and without a world they give
 * their empty result. A callable that raises is logged and its error cleared, so the caller
 * carries on.
 */
#include "engine/collision/python/character.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <Python.h>

#include <cmath>

#include "engine/collision/bullet/character_callbacks.h"
#include "engine/collision/bullet/character_controller.h"
#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/frame_conversion.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/python/binding/script_vector.h"
#include "engine/python_game/script_host.h"
#include "engine/utils/log_front.h"

namespace zubo::collision {
namespace {

constexpr float kMoveReported = 0.0001f;

// A failed callback is reported and cleared here, so that the next callback and character run clean.
void ReportCallbackFailure(const char* text) {
    // Without a host the Python error is not printed, but the text below still reaches the log.
    if (python::IPython* host = pyclient::ScriptHost())
        host->PrintError();
    PyErr_Clear();
    common::LogError("%s", text);
}

// Needs the interpreter lock and a tuple of arguments, empty for a callable that takes none. What
// the callable returns is dropped; only null counts as a failure.
void CallReporting(PyObject* callable, PyObject* arguments, const char* failure) {
    PyObject* result = PyObject_Call(callable, arguments, nullptr);
    if (result == nullptr)
        ReportCallbackFailure(failure);
    Py_XDECREF(result);
}

}  // namespace

// A counted reference to a script callable, with the argument tuple reused for its calls: one slot
// for the position callback, none for the jump callback.
struct Character::HeldCallable {
    HeldCallable(PyObject* callable, Py_ssize_t arguments) : callable(callable), arguments(PyTuple_New(arguments)) {
        Py_INCREF(callable);
    }
    ~HeldCallable() {
        Py_DECREF(callable);
        Py_XDECREF(arguments);
    }
    // A copy would give back the same two references a second time when it is destroyed.
    HeldCallable(const HeldCallable&) = delete;
    HeldCallable& operator=(const HeldCallable&) = delete;

    PyObject* callable;
    PyObject* arguments;
};

// Needs no stored tuple, as PostStep makes an empty one for the call. The threshold is compared
// with the controller's vertical velocity, not with a distance fallen.
struct Character::FallCallable {
    FallCallable(PyObject* callable, float threshold) : callable(callable), threshold(threshold) {
        Py_INCREF(callable);
    }
    ~FallCallable() { Py_DECREF(callable); }
    FallCallable(const FallCallable&) = delete;
    FallCallable& operator=(const FallCallable&) = delete;

    PyObject* callable;
    float threshold;
    // Set by the first report of a fall and cleared once the controller is on the ground, so that
    // one fall gives one call.
    bool fired = false;
};

Character::Character(float radius, float height, float stepHeight, int sphere)
    : PyObjectPlus(Type()), radius(radius), height(height), stepHeight(stepHeight) {
    ghost = std::make_unique<btPairCachingGhostObject>();
    // Bullet's capsule height is the distance between the centres of the two caps: radius 0.3 and
    // height 1.2 make a shape 1.8 tall. The sphere takes height as its radius, and radius then
    // plays no part in the shape.
    if (sphere != 0)
        shape = std::make_unique<btSphereShape>(height);
    else
        shape = std::make_unique<btCapsuleShape>(radius, height);
    shape->setMargin(ColSystem::Instance().GetDefaultMargin());
    ghost->setCollisionShape(shape.get());
    // This replaces the whole flag set, including the static flag a new Bullet collision object
    // starts with.
    ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    controller = std::make_unique<CharacterController>(ghost.get(), shape.get(), stepHeight);
    controller->setUseGhostSweepTest(false);
    // Taken before the reset, so that the starting position does not count as a move.
    lastPosition = getPosition();
    reset();
}

Character::~Character() {
    // Still in a world's step: leaving the library its objects beats leaving it dangling pointers.
    if (inWorld) {
        (void)controller.release();
        (void)ghost.release();
        (void)shape.release();
        (void)positionCallback.release();
        (void)jumpCallback.release();
        (void)fallCallback.release();
        // The released members are empty now, so their own destructors free nothing.
        return;
    }
    // Gives back references to script objects, so the interpreter lock must be held. The
    // touch-ground callable is not among these three: the controller's functions hold it, and it
    // goes with the controller.
    positionCallback.reset();
    jumpCallback.reset();
    fallCallback.reset();
    ghost.reset();
    shape.reset();
    controller.reset();
}

// The move is reported within this call, so a position callback can run before setPosition
// returns.
void Character::setPosition(const Vector3& position) {
    controller->warp(ToPhysics(position));
    updatePosition();
}

Vector3 Character::getPosition() const {
    return ghost != nullptr ? FromPhysics(ghost->getWorldTransform().getOrigin()) : Vector3(0.0f, 0.0f, 0.0f);
}

void Character::setWalkDirection(const Vector3& direction) { controller->setWalkDirection(ToPhysics(direction)); }

void Character::setVelocityForTimeInterval(const Vector3& velocity, float seconds) {
    controller->setVelocityForTimeInterval(ToPhysics(velocity), seconds);
}

// Without a controller the answers are those of a character at rest: it is on the ground and
// cannot jump.
bool Character::canJump() const { return controller != nullptr && controller->canJump(); }

// The callback runs inside this call, after the controller has taken the jump, and does not wait
// for PostStep.
void Character::jump() {
    controller->jump();
    if (jumpCallback != nullptr)
        CallReporting(jumpCallback->callable, jumpCallback->arguments, "Character.onJump: error!");
}

bool Character::onGround() const { return controller == nullptr || controller->onGround(); }

void Character::setFallSpeed(float speed) { controller->setFallSpeed(speed); }

void Character::setJumpSpeed(float speed) { controller->setJumpSpeed(speed); }

void Character::setMaxJumpHeight(float value) { controller->setMaxJumpHeight(value); }

void Character::setGravity(float gravity) { controller->setGravity(gravity); }

float Character::getGravity() const { return controller != nullptr ? controller->getGravity() : 0.0f; }

void Character::setMaxSlope(float radians) { controller->setMaxSlope(radians); }

float Character::getMaxSlope() const { return controller != nullptr ? controller->getMaxSlope() : 0.0f; }

// Leaves the controller's state alone and only reports a move that is still unreported; the
// controller itself is reset in AddToWorld.
void Character::reset() { updatePosition(); }

void Character::updatePosition() {
    const Vector3 position = getPosition();
    const Vector3 moved = lastPosition - position;
    if (std::fabs(moved.x) <= kMoveReported && std::fabs(moved.y) <= kMoveReported &&
        std::fabs(moved.z) <= kMoveReported)
        return;
    // Skipped moves leave lastPosition as it was, so they add up: at 0.00006 a step the first is
    // skipped and the second is reported as 0.00012. It also advances without a callback, so a
    // callable set later is not told of older moves.
    lastPosition = position;
    if (positionCallback == nullptr)
        return;
    PyObject* vector = python::NewScriptVector(position);
    if (vector == nullptr) {
        ReportCallbackFailure("Character.updatePosition: error!");
        return;
    }
    // The tuple's one slot holds the latest position.
    PyObject* previous = PyTuple_GET_ITEM(positionCallback->arguments, 0);
    // PyTuple_SET_ITEM takes over the new vector's reference but does not release the old item,
    // hence the release by hand. That comes after the swap, so the slot does not point at a freed
    // object.
    PyTuple_SET_ITEM(positionCallback->arguments, 0, vector);
    Py_XDECREF(previous);
    CallReporting(positionCallback->callable, positionCallback->arguments, "Character.updatePosition: error!");
}

void Character::AddToWorld(SceneCol& scene) {
    // A second add would hand the world the same ghost and action twice.
    if (controller == nullptr || inWorld)
        return;
    world = &scene;
    btDiscreteDynamicsWorld& dynamics = scene.GetDynamicsWorld();
    // Reset first: it empties the ghost's pair cache, and pairs found as the ghost goes in would be lost
    // to it (the broadphase reports a pair once) and with them the recovery from what it stands in.
    controller->reset(&dynamics);
    dynamics.addCollisionObject(ghost.get(), group, filter);
    dynamics.addAction(controller.get());
    // The broadphase handle is made by addCollisionObject, so this cannot come earlier.
    dynamics.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(ghost->getBroadphaseHandle(),
                                                                             dynamics.getDispatcher());
    updatePosition();
    inWorld = true;
}

void Character::RemoveFromWorld(SceneCol& scene) {
    if (controller == nullptr || !inWorld)
        return;
    btDiscreteDynamicsWorld& dynamics = scene.GetDynamicsWorld();
    // The world keeps plain pointers to the controller and the ghost, so both must be taken out
    // before the character may free them.
    dynamics.removeAction(controller.get());
    dynamics.removeCollisionObject(ghost.get());
    world = nullptr;
    inWorld = false;
}

void Character::PostStep() {
    pyclient::ScriptLock lock(pyclient::RunningScriptHost());
    // A script callback run earlier may have taken this character out of the world.
    if (!inWorld)
        return;
    updatePosition();
    std::function<void()> landing;
    // Moved out before the call, so that the callable may set a new touch-ground callback without
    // destroying the function that is running.
    landing.swap(controller->m_pendingTouchGround);
    if (landing)
        landing();
    // Looked at only now, because the callbacks above may have cleared or replaced it.
    if (fallCallback == nullptr)
        return;
    // With a threshold of -5, a velocity of -6 calls the callable; -8 on the next step does not,
    // as fired is set. Being on the ground arms it again.
    if (controller->onGround()) {
        fallCallback->fired = false;
    } else if (fallCallback->threshold > controller->getVerticalVelocity() && !fallCallback->fired) {
        fallCallback->fired = true;
        PyObject* none = PyTuple_New(0);
        CallReporting(fallCallback->callable, none, "Character.onFall: error!");
        Py_XDECREF(none);
    }
}

void Character::HoldReference() {
    pyclient::ScriptLock lock(pyclient::RunningScriptHost());
    IncRef();
}

void Character::DropReference() {
    // After the interpreter ended nothing of a script object may be touched.
    if (!Py_IsInitialized())
        return;
    pyclient::ScriptLock lock(pyclient::RunningScriptHost());
    // This may be the last reference, so nothing of the character may be used after it.
    DecRef();
}

bool Character::staticTest(int testGroup, int testMask) const {
    if (ghost == nullptr || world == nullptr)
        return false;
    btDiscreteDynamicsWorld& dynamics = world->GetDynamicsWorld();
    // Only the low 16 bits of each count, so a mask of -1 becomes 0xFFFF.
    CharacterContactResultCallback contacts(testGroup & 0xFFFF, testMask & 0xFFFF);
    dynamics.contactTest(ghost.get(), contacts);
    btDispatcher* dispatcher = dynamics.getDispatcher();
    // The objects gathered above are candidates; each is run through a collision algorithm of its
    // own, and the first hit ends the search.
    for (const btCollisionObject* other : contacts.objects) {
        if (other == ghost.get())
            continue;
        const btCollisionObjectWrapper mine(nullptr, shape.get(), ghost.get(), ghost->getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper theirs(nullptr, other->getCollisionShape(), other, other->getWorldTransform(),
                                              -1, -1);
        btCollisionAlgorithm* algorithm =
            dispatcher->findAlgorithm(&mine, &theirs, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (algorithm == nullptr)
            continue;
        CharacterContactManifoldResult result(&mine, &theirs);
        algorithm->processCollision(&mine, &theirs, dynamics.getDispatchInfo(), &result);
        // The memory belongs to the dispatcher, so the destructor is called by hand and the memory
        // handed back. Both happen before the early return, so a hit leaks nothing.
        algorithm->~btCollisionAlgorithm();
        dispatcher->freeCollisionAlgorithm(algorithm);
        if (result.hit)
            return true;
    }
    return false;
}

Character::PairContact Character::staticPairTest(ColObject& object, int testGroup, int testMask) const {
    PairContact contact;
    if (ghost == nullptr || world == nullptr)
        return contact;
    CharacterContactPairResultCallback callback(testGroup, testMask);
    world->GetDynamicsWorld().contactPairTest(ghost.get(), &object, callback);
    contact.hit = callback.hit;
    contact.point = callback.contactPoint;
    contact.normal = callback.contactNormal;
    return contact;
}

// Sweeps the unrotated shape from start, wherever the ghost stands, with the character's own group
// and filter.
Character::SweepResult Character::sweepTest(const Vector3& start, const Vector3& motion) const {
    SweepResult sweep;
    if (ghost == nullptr || world == nullptr)
        return sweep;
    btDiscreteDynamicsWorld& dynamics = world->GetDynamicsWorld();
    btTransform from;
    btTransform to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ToPhysics(start));
    to.setOrigin(ToPhysics(start + motion));
    CharacterSweepCallback callback(ghost.get());
    callback.m_collisionFilterGroup = group;
    callback.m_collisionFilterMask = filter;
    dynamics.convexSweepTest(shape.get(), from, to, callback, dynamics.getDispatchInfo().m_allowedCcdPenetration);
    // The fraction stays at 1 when nothing is hit. For a motion 10 long, 0.25 means the shape got
    // 2.5 along it.
    if (callback.m_closestHitFraction < 1.0f) {
        sweep.hit = true;
        sweep.point = FromPhysics(callback.m_hitPointWorld);
        sweep.normal = FromPhysics(callback.m_hitNormalWorld);
        sweep.fraction = callback.m_closestHitFraction;
    }
    return sweep;
}

void Character::ignoreCollision(ColObject& object, bool ignore) { ghost->setIgnoreCollisionCheck(&object, ignore); }

void Character::setPositionChangedCallback(PyObject* callable) {
    positionCallback.reset();
    if (callable != nullptr) {
        positionCallback = std::make_unique<HeldCallable>(callable, 1);
        // Never called with an empty slot: the first report fills it.
        Py_INCREF(Py_None);
        // Takes over the reference added above.
        PyTuple_SET_ITEM(positionCallback->arguments, 0, Py_None);
    }
}

void Character::setOnJumpCallback(PyObject* callable) {
    jumpCallback.reset();
    if (callable != nullptr)
        jumpCallback = std::make_unique<HeldCallable>(callable, 0);
}

void Character::setOnTouchGroundCallback(PyObject* callable) {
    controller->m_touchGroundCallback = nullptr;
    // A landing already waiting for PostStep is dropped too, so the old callable is not called
    // after it was replaced.
    controller->m_pendingTouchGround = nullptr;
    if (callable == nullptr)
        return;
    // Shared by the controller's callback and a landing it bound; the last one gives the reference back.
    std::shared_ptr<PyObject> held(callable, [](PyObject* object) { Py_DECREF(object); });
    Py_INCREF(callable);
    controller->m_touchGroundCallback = [held](btScalar fallSpeed, const btVector3& point, const btVector3& normal) {
        PyObject* at = python::NewScriptVector(FromPhysics(point));
        PyObject* facing = python::NewScriptVector(FromPhysics(normal));
        // The O format takes references of its own, so both vectors are released below on either
        // path. If one could not be made, the callable is skipped and the failure logged.
        PyObject* arguments =
            at != nullptr && facing != nullptr ? Py_BuildValue("(fOO)", double(fallSpeed), at, facing) : nullptr;
        if (arguments == nullptr)
            ReportCallbackFailure("Character.setTouchGroundCallback: error!");
        else
            CallReporting(held.get(), arguments, "Character.setTouchGroundCallback: error!");
        Py_XDECREF(arguments);
        Py_XDECREF(at);
        Py_XDECREF(facing);
    };
}

void Character::setOnFallCallback(PyObject* callable, float threshold) {
    fallCallback.reset();
    if (callable != nullptr)
        fallCallback = std::make_unique<FallCallable>(callable, threshold);
}

void Character::SetFilter(uint16_t value) {
    // Stored for the next AddToWorld. The broadphase proxy has its own copy, which is updated as
    // well when the ghost has one.
    filter = value;
    if (ghost->getBroadphaseHandle() != nullptr)
        ghost->getBroadphaseHandle()->m_collisionFilterMask = value;
}

void Character::SetGroup(uint16_t value) {
    group = value;
    if (ghost->getBroadphaseHandle() != nullptr)
        ghost->getBroadphaseHandle()->m_collisionFilterGroup = value;
}

}  // namespace zubo::collision
