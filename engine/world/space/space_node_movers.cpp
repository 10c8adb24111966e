/*
 * Carries a node step by step to a point, or to a bone or socket of a model, and posts a script
 * callback on arrival. The MoveTo functions build a mover and hand it to StartMover, which checks
 * the request, places the node and enters it in the scene's list of moving nodes. StepMover then
 * asks the mover's Step for the next world position, given the time since the last step. A mover
 * whose distance has dropped to zero has finished, and IsAutoMoving reads it so.
 */
#include "engine/world/space/space_node_movers.h"

#include <Python.h>

#include <cmath>
#include <utility>

#include "engine/game/i_event_query.h"
#include "engine/game/i_game.h"
#include "engine/math3d/matrix3.h"
#include "engine/math3d/matrix4.h"
#include "engine/python/python.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/attach_counter.h"
#include "engine/world/space/reach_event.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/space/i_world_host.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// Shared by the movers of all nodes. Each mover keeps a reading of it in lastStepTime, so swapping
// the clock during a move makes the next time step a difference between two clocks.
double (*g_moverClock)() = common::GetElapsedTimeMs;

double Now() { return g_moverClock(); }

const Vector3 kDown{0.0f, -1.0f, 0.0f};

class FirstEventQuery final : public game::IEventQuery {
public:
    bool Visit(common::IEvent* event) override {
        found = event;
        return false;
    }
    // Stays null when no event was visited, which is how CancelMover tells that nothing was
    // waiting.
    common::IEvent* found = nullptr;
};

// The callback with its argument tuple (script object, user data or None).
python::PyCallback MakeReachCall(const python::PyCallback& reach, PyObject* scriptObject) {
    python::Python& host = python::Python::Instance();
    const int32_t state = host.EnsureGIL();
    // The owner slot carries the user data that StartMover put there. PyTuple_Pack needs real
    // objects, so null becomes None.
    PyObject* userData = reach.GetOwner() != nullptr ? reach.GetOwner() : Py_None;
    PyObject* arguments = PyTuple_Pack(2, scriptObject, userData);
    python::PyCallback call(reach.GetCallable(), arguments, nullptr);
    // The tuple took its own references to its items; this drops only the local one, and tolerates
    // null if packing failed.
    Py_XDECREF(arguments);
    host.ReleaseGIL(state);
    return call;
}

}  // namespace

// ---- Steps --------------------------------------------------------------------------------------

bool SpaceNode::AutoMoving::Step(SpaceNode&, const Vector3& from, double dtMs, Vector3& to) {
    const float advance = static_cast<float>(speed * dtMs);
    // At speed 0.5, steps of 16 ms advance 8 units each: with a distance of 20, travelled goes to
    // 8, then 16, and the third step would reach 24 and so arrives.
    const float reached = travelled + advance;
    if (reached > distance) {
        // The last step lands on the destination itself, never beyond it.
        to = destination;
        distance = 0.0f;
        return true;
    }
    travelled = reached;
    to = from + direction * advance;
    return false;
}

Vector3 SpaceNode::AutoTracing::GetDestination(SpaceNode& node) {
    bool lost = false;
    return GetTarget(node, lost);
}

bool SpaceNode::AutoTracing::Step(SpaceNode& node, const Vector3& from, double dtMs, Vector3& to) {
    bool lost = false;
    const Vector3 target = GetTarget(node, lost);
    // A lost target ends the move where GetTarget says, which for a missing model is the node's
    // own position. It counts as an arrival, so StepMover still fires the callback.
    if (lost) {
        distance = 0.0f;
        to = target;
        return true;
    }
    speed += static_cast<float>(acceleration * dtMs);
    const float remaining = (target - from).Length();
    if (remaining <= stopDistance) {
        distance = 0.0f;
        to = target;
        return true;
    }
    distance = remaining;
    if (!initialised) {
        direction = (target - from).Normalized();
        // A heading of (0, 0, 1) gives the side (1, 0, 0), and crossing the heading with that side
        // gives (0, 1, 0), so positive rates swing the path sideways and upwards.
        const Vector3 side = direction.Cross(kDown);
        // Heading straight up or down leaves no horizontal side to swerve to.
        if (horizontalRate != 0.0f && side.LengthSquared() > 0.0f) {
            horizontalAxis = side.Normalized();
            horizontalOffset = horizontalRate * remaining;
        }
        verticalAxis = direction.Cross(side).Normalized();
        verticalOffset = verticalRate * remaining;
        initialised = true;
    }
    const float step = static_cast<float>(dtMs * speed);
    // The offset starts at rate times distance and shrinks by rate times step, so it is used up
    // just as the initial distance is covered: rate 0.5 over 100 units starts at 50 and loses 5
    // per step of 10.
    verticalOffset -= verticalRate * step;
    Vector3 aim = target + verticalAxis * verticalOffset;
    if (horizontalOffset != 0.0f) {
        horizontalOffset -= horizontalRate * step;
        aim += horizontalAxis * horizontalOffset;
    }
    const Vector3 heading = (aim - from).Normalized();
    // Lengthens the swerving step so that its progress along the initial direction is still step:
    // a heading 60 degrees off has a dot product of 0.5, so a step of 10 becomes 20.
    const float k = std::fabs(step / heading.Dot(direction));
    to = k <= remaining ? from + heading * k : aim;
    // A negative product means the step went past the target: 10 units away and moving 12 gives 10
    // * -2.
    if ((target - from).Dot(target - to) < 0.0f) {
        distance = 0.0f;
        to = target;
        return true;
    }
    return false;
}

Vector3 SpaceNode::AutoTracingPos::GetTarget(SpaceNode&, bool& lost) {
    lost = false;
    return target;
}

Vector3 SpaceNode::AutoTracingTail::GetTarget(SpaceNode& node, bool& lost) {
    // The model is looked up by name on each call, so one that left the scene is noticed here
    // instead of being reached through a stale pointer.
    lost = true;
    INodeScene* scene = node.GetScene();
    IModel* model = scene != nullptr ? scene->FindModel(modelName.c_str()) : nullptr;
    if (model == nullptr)
        return node.GetWorldPosition();
    Matrix matrix;
    bool found = false;
    if (aimType == kAimAtSocket)
        found = model->GetSocketMatrix(index, matrix);
    else if (aimType == kAimAtBone)
        found = model->GetBoneMatrix(index, matrix);
    else
        common::LogError("invalid aim_type %d, should be %d or %d", aimType, kAimAtSocket, kAimAtBone);
    if (!found)
        return node.GetWorldPosition();
    lost = false;
    return matrix.GetRow(3);
}

// ---- The node's side ----------------------------------------------------------------------------

void SpaceNode::SetMoverClock(double (*clock)()) { g_moverClock = clock != nullptr ? clock : common::GetElapsedTimeMs; }

bool SpaceNode::IsAutoMoving() const { return mover != nullptr && std::fabs(mover->distance) > math3d::kNearTolerance; }

bool SpaceNode::StartMover(std::unique_ptr<AutoMoving> newMover, float speed, PyObject* callback, PyObject* userData,
                           const Vector3* start) {
    // The former move ends without its callback, even if the new request is refused below.
    CancelMover();
    // NaN fails this too: it would carry the node to NaN and never arrive.
    if (!(speed > 0.0f)) {
        common::LogError("Invalid moveto speed!");
        return false;
    }
    if (scene == nullptr || parent == nullptr) {
        common::LogError("Moveto() failed, space node is not in scene!");
        return false;
    }
    if (parent->GetNodeType() != kSceneNodeType) {
        common::LogError("Moveto() failed, only useful for space node which is in first level!");
        return false;
    }
    if (start != nullptr)
        SetWorldPosition(*start);
    const Vector3 from = start != nullptr ? *start : GetWorldPosition();
    // None is turned into null here because FireReachCallback tests for a null callable.
    newMover->reach =
        python::PyCallback(callback != Py_None ? callback : nullptr, nullptr, userData != Py_None ? userData : nullptr);
    newMover->speed = speed;
    newMover->lastStepTime = Now();
    mover = std::move(newMover);
    const Vector3 destination = mover->GetDestination(*this);
    // Also taken when the model, bone or socket cannot be found, since the destination is then the
    // node's own position. The node has not joined the scene's list yet, so there is nothing to
    // remove.
    if (destination.NearlyEquals(from)) {
        FireReachCallback();
        mover.reset();
        return true;
    }
    mover->direction = (destination - from).Normalized();
    mover->distance = (destination - from).Length();
    scene->AddAutoMovingNode(this);
    return true;
}

bool SpaceNode::MoveTo(const Vector3& destination, float speed, PyObject* callback, const Vector3* start,
                       PyObject* userData, bool faceMovement) {
    auto straight = std::make_unique<AutoMoving>();
    straight->destination = destination;
    straight->faceMovement = faceMovement;
    return StartMover(std::move(straight), speed, callback, userData, start);
}

namespace {

void SetUpHoming(SpaceNode::AutoTracing& homing, const SpaceNode::HomingParams& params) {
    homing.horizontalRate = params.horizontalRate;
    homing.verticalRate = params.verticalRate;
    homing.acceleration = params.acceleration;
    homing.stopDistance = params.stopDistance;
    homing.faceMovement = params.faceMovement;
}

}  // namespace

bool SpaceNode::MoveToPosition(const Vector3& target, const HomingParams& params, PyObject* callback,
                               PyObject* userData, const Vector3* start) {
    auto homing = std::make_unique<AutoTracingPos>();
    homing->target = target;
    SetUpHoming(*homing, params);
    return StartMover(std::move(homing), params.speed, callback, userData, start);
}

bool SpaceNode::MoveToModel(const char* model, int32_t index, int32_t aimType, const HomingParams& params,
                            PyObject* callback, PyObject* userData, const Vector3* start) {
    // The index is stored in 16 bits, where 70000 would wrap to 4464. Refusals in this function
    // come before StartMover, so a move already running carries on.
    if (index < 0 || index > 0xFFFF) {
        common::LogError("Invalid bone or socket !");
        return false;
    }
    if (aimType != kAimAtBone && aimType != kAimAtSocket) {
        common::LogError("Invalid aim_type, must be BIND_TYPE_BONE or BIND_TYPE_SOCKET !");
        return false;
    }
    if (model == nullptr) {
        common::LogError("Invalid target which is not a world.model or string !");
        return false;
    }
    auto homing = std::make_unique<AutoTracingTail>();
    homing->modelName = model;
    homing->index = static_cast<uint16_t>(index);
    homing->aimType = static_cast<uint16_t>(aimType);
    SetUpHoming(*homing, params);
    return StartMover(std::move(homing), params.speed, callback, userData, start);
}

void SpaceNode::StopMoveTo() {
    // Has to be asked before CancelMover destroys the mover.
    if (IsAutoMoving() && scene != nullptr)
        scene->RemoveAutoMovingNode(this);
    CancelMover();
}

void SpaceNode::CancelMover() {
    if (mover == nullptr)
        return;
    if (mover->callbackPosted) {
        game::IGame* game = GetWorldServices().game;
        FirstEventQuery query;
        if (game != nullptr)
            game->QueryEvents(mover.get(), &query);
        // A found event implies a non-null game, as only its query can set it.
        if (query.found != nullptr) {
            game->RemoveEvent(query.found);
        } else {
            common::LogError("Failed to unregister move to event! %s",
                             object != nullptr ? object->GetFilename().c_str() : "");
        }
        mover->callbackPosted = false;
    }
    mover.reset();
}

void SpaceNode::FireReachCallback() {
    AttachCounter* scriptObject = object != nullptr ? object->GetScriptObject() : nullptr;
    game::IGame* game = GetWorldServices().game;
    // Without a callable, a script object or a game the arrival passes silently.
    if (mover->reach.GetCallable() != nullptr && scriptObject != nullptr && game != nullptr) {
        if (OnReachEvent* arrival =
                OnReachEvent::Make(mover.get(), MakeReachCall(mover->reach, scriptObject->AsScriptObject()))) {
            game->PostEvent(arrival);
            mover->callbackPosted = true;
        }
    }
    mover->reach = python::PyCallback();
}

void SpaceNode::StepMover() {
    if (!IsAutoMoving()) {
        common::LogError("space node self moving failed!");
        return;
    }
    const Vector3 from = GetWorldPosition();
    const double now = Now();
    Vector3 to;
    const bool arrived = mover->Step(*this, from, now - mover->lastStepTime, to);
    mover->lastStepTime = now;
    if (!to.NearlyEquals(from)) {
        SetWorldPosition(to);
        if (mover->faceMovement)
            SetRotation(math3d::Matrix3::FromMatrix4(Matrix::FromDirectionAndUp(to - from, {0.0f, 1.0f, 0.0f})));
        if (ISceneListener* listener = GetWorldHost().GetSceneListener())
            listener->OnNodeMoved(this);
    }
    if (arrived) {
        // StopMoveTo would not do here: Step has already zeroed the distance, so its IsAutoMoving
        // test would skip the removal, and it would drop the callback.
        if (scene != nullptr)
            scene->RemoveAutoMovingNode(this);
        FireReachCallback();
        mover.reset();
    }
}

}  // namespace zubo::world
