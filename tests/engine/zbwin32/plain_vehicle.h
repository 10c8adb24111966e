#pragma once

// The sample's car (samples/script/physics.py) built in plain Bullet: the library's own ray-cast vehicle
// over its default ray caster, on the same road and bump, in a world made as the collision module makes
// its scene worlds, stepped one fixed step of 1/60 s at a time.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/ConstraintSolver/btNNCGConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace zubo::testing {

// After a step, in the engine's frame (z the physics frame's negated): the chassis origin, the velocity by
// which the library moves it on between steps (its velocity before the vehicle's impulses of that step)
// and its speed along its forward axis in km/h.
struct PlainCarState {
    double x, y, z;
    double vx, vy, vz;
    double kmh;
};

inline std::vector<PlainCarState> PlainCarRun(int steps) {
    // The collision module's scene world: its pools, EPA, the NNCG solver, the library's gravity.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 4096;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
    info.m_customCollisionAlgorithmMaxElementSize = 0;
    info.m_useEpaPenetrationAlgorithm = 1;
    btDefaultCollisionConfiguration configuration(info);
    btHashedOverlappingPairCache pairs;
    btDbvtBroadphase broadphase(&pairs);
    btCollisionDispatcher dispatcher(&configuration);
    btNNCGConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setLatencyMotionStateInterpolation(false);
    // The road and the bump: static boxes of the module's default margin (1.0), group 1 seeing every group,
    // with the friction the module gives what it adds.
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> slabs;
    for (const auto& [half, centre] : {std::pair{btVector3(3, 1, 15), btVector3(-80, -1, -50)},
                                       std::pair{btVector3(3, 1, 1), btVector3(-80, btScalar(-0.9), -46)}}) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        shapes.back()->setMargin(1);
        slabs.push_back(std::make_unique<btRigidBody>(0, nullptr, shapes.back().get()));
        slabs.back()->getWorldTransform().setOrigin(centre);
        slabs.back()->setFriction(btScalar(0.8));
        world.addRigidBody(slabs.back().get(), 1, 0xFFFF);
    }
    // The chassis: a compound of one box, 800 kg, where the model stands.
    btCompoundShape chassisShape(true, 0);
    btBoxShape box(btVector3(1, btScalar(0.2), 2));
    chassisShape.addChildShape(btTransform::getIdentity(), &box);
    btVector3 inertia(0, 0, 0);
    chassisShape.calculateLocalInertia(800, inertia);
    const btTransform start(btQuaternion::getIdentity(), btVector3(-80, btScalar(0.9), -40));
    btRigidBody chassis(800, nullptr, &chassisShape, inertia);
    chassis.setWorldTransform(start);
    world.addRigidBody(&chassis);
    chassis.setCenterOfMassTransform(start);
    chassis.forceActivationState(DISABLE_DEACTIVATION);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = btScalar(5.88);
    tuning.m_suspensionCompression = btScalar(0.83);
    tuning.m_suspensionDamping = btScalar(0.88);
    tuning.m_maxSuspensionTravelCm = 500;
    tuning.m_frictionSlip = btScalar(10.5);
    tuning.m_maxSuspensionForce = 6000;
    btDefaultVehicleRaycaster caster(&world);
    btRaycastVehicle vehicle(tuning, &chassis, &caster);
    vehicle.setCoordinateSystem(0, 1, 2);
    for (const auto& [x, z, front] : {std::tuple{1.0f, 1.5f, true}, std::tuple{-1.0f, 1.5f, true},
                                      std::tuple{1.0f, -1.5f, false}, std::tuple{-1.0f, -1.5f, false}}) {
        btWheelInfo& wheel = vehicle.addWheel(btVector3(x, btScalar(-0.3), -z), btVector3(0, -1, 0), btVector3(1, 0, 0),
                                              btScalar(0.6), btScalar(0.4), tuning, front);
        wheel.m_rollInfluence = btScalar(0.1);
        wheel.m_maxSuspensionForce = 100000;
    }
    world.addAction(&vehicle);
    vehicle.applyEngineForce(600, 2);
    vehicle.applyEngineForce(600, 3);
    std::vector<PlainCarState> states;
    constexpr btScalar kStep = btScalar(1) / btScalar(60);
    for (int i = 0; i < steps; ++i) {
        world.stepSimulation(kStep, 1, kStep);
        const btVector3& at = chassis.getWorldTransform().getOrigin();
        const btVector3& moving = chassis.getInterpolationLinearVelocity();
        const btVector3& v = chassis.getLinearVelocity();
        const btVector3 forward = vehicle.getForwardVector();
        states.push_back({at.x(), at.y(), -at.z(), moving.x(), moving.y(), -moving.z(),
                          std::fabs(v.dot(forward)) / forward.length() * 3.6});
    }
    world.removeAction(&vehicle);
    world.removeRigidBody(&chassis);
    for (auto& slab : slabs) {
        world.removeRigidBody(slab.get());
    }
    return states;
}

}  // namespace zubo::testing
