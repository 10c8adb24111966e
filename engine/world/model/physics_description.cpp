/*
 * Fills a PhysicsDescription from an XML element in a fixed order: shapes, bodies, constraints,
 * then the active sound. Bodies come before constraints because a constraint's two indices are
 * checked against the bodies already read. When the body reading fails, the constraints and the
 * sound are not read, while the shapes and the bodies gathered so far stay in the result. The
 * lists are appended to, so reading twice into one description adds to its earlier content.
 */
#include "engine/world/model/physics_description.h"

#include <cmath>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

constexpr float kPi = 3.14159265358979f;

// Type, size and scale; false (and the line) for a negative size.
bool ReadShapeHead(utils::IXmlDoc& node, PhysicsDescription::Shape& shape) {
    node.GetAttrString(nullptr, "RBType", &shape.type, "");
    const float size[3] = {};
    const float scale[3] = {1, 1, 1};
    ReadAttrFloats(node, nullptr, "Size", shape.size, 3, size);
    ReadAttrFloats(node, nullptr, "Scale", shape.scale, 3, scale);
    // Zero is accepted. Type and scale are already written at this point, so a refused shape keeps
    // them along with the negative size.
    if (shape.size[0] < 0 || shape.size[1] < 0 || shape.size[2] < 0) {
        common::LogError("Invalid rigid body size!");
        return false;
    }
    return true;
}

void ReadPlacement(utils::IXmlDoc& node, PhysicsDescription::Shape& shape) {
    // A default-built shape supplies the fallbacks: the identity for the rotation and zero for the
    // position.
    const PhysicsDescription::Shape defaults;
    ReadAttrFloats(node, nullptr, "Rotation", shape.rotation, 9, defaults.rotation);
    ReadAttrFloats(node, nullptr, "Position", shape.position, 3, defaults.position);
}

void ReadShapes(utils::IXmlDoc& physics, PhysicsDescription& out) {
    XmlView shapes(physics.GetNode("RigidShapes"));
    const int count = shapes != nullptr ? shapes->GetChildCount(nullptr) : 0;
    for (int i = 0; i < count; ++i) {
        XmlView node(shapes->GetChild(nullptr, i));
        // The entry is added before the node is checked, so a missing node or a refused size still
        // takes a place and shape numbers match child numbers. Such a shape keeps its default
        // placement.
        PhysicsDescription::Shape& shape = out.shapes.emplace_back();
        if (node != nullptr && ReadShapeHead(*node, shape)) {
            ReadPlacement(*node, shape);
        }
    }
}

// False when a body ends the reading.
bool ReadBodies(utils::IXmlDoc& physics, PhysicsDescription& out) {
    XmlView bodies(physics.GetNode("RigidBodys"));
    const int count = bodies != nullptr ? bodies->GetChildCount(nullptr) : 0;
    // A missing element counts as an empty list, and either one ends the reading of the whole
    // description.
    if (count <= 0) {
        common::LogError("CreateRagdoll() failed, no rigid body is in config file!");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        XmlView node(bodies->GetChild(nullptr, i));
        if (node == nullptr) {
            // Leaving the loop here still returns true, so the constraints are read against the
            // bodies gathered so far; a negative size returns false instead.
            break;
        }
        // Built aside and pushed when finished, so a body refused for its size never enters the
        // list, unlike a shape.
        PhysicsDescription::Body body;
        node->GetAttrString(nullptr, "BoneName", &body.boneName, "");
        if (!ReadShapeHead(*node, body)) {
            return false;
        }
        node->GetAttrFloat(nullptr, "Mass", &body.mass, 10.0f);
        node->GetAttrFloat(nullptr, "Friction", &body.friction, 0.5f);
        node->GetAttrFloat(nullptr, "Restitution", &body.restitution, 0.0f);
        const float damping[2] = {0.5f, 0.15f};
        ReadAttrFloats(*node, nullptr, "Damp", body.damping, 2, damping);
        node->GetAttrFloat(nullptr, "PForce", &body.restitution, 1.0f);
        node->GetAttrString(nullptr, "Sound", &body.sound, "");
        ReadPlacement(*node, body);
        out.bodies.push_back(std::move(body));
    }
    return true;
}

void ReadConstraints(utils::IXmlDoc& physics, PhysicsDescription& out) {
    XmlView constraints(physics.GetNode("Constraints"));
    const int count = constraints != nullptr ? constraints->GetChildCount(nullptr) : 0;
    for (int i = 0; i < count; ++i) {
        XmlView node(constraints->GetChild(nullptr, i));
        if (node == nullptr) {
            break;
        }
        // Added before the index check, so constraint numbers match child numbers even after an
        // invalid one.
        PhysicsDescription::Constraint& constraint = out.constraints.emplace_back();
        node->GetAttrString(nullptr, "ConstraintType", &constraint.type, "");
        node->GetAttrUInt(nullptr, "RigidBodyAIndex", &constraint.bodyA, 0);
        node->GetAttrUInt(nullptr, "RigidBodyBIndex", &constraint.bodyB, 0);
        // With 3 bodies the valid indices are 0 to 2. A refused constraint keeps its bad index
        // with complete false, so users must test complete before they index the bodies.
        if (constraint.bodyA >= out.bodies.size() || constraint.bodyB >= out.bodies.size()) {
            common::LogError("CreateRagdoll failed! invalid constraint!");
            continue;
        }
        const PhysicsDescription::Constraint defaults;
        // TargetVelocity is the one array whose fallback differs from the struct's own default: pi
        // on each axis instead of zero.
        const float pi[3] = {kPi, kPi, kPi};
        ReadAttrFloats(*node, nullptr, "LocalRotationA", constraint.rotationA, 9, defaults.rotationA);
        ReadAttrFloats(*node, nullptr, "LocalRotationB", constraint.rotationB, 9, defaults.rotationB);
        ReadAttrFloats(*node, nullptr, "LocalPositionA", constraint.positionA, 3, defaults.positionA);
        ReadAttrFloats(*node, nullptr, "LocalPositionB", constraint.positionB, 3, defaults.positionB);
        ReadAttrFloats(*node, nullptr, "Limit", constraint.limit, 3, defaults.limit);
        ReadAttrFloats(*node, nullptr, "TargetVelocity", constraint.targetVelocity, 3, pi);
        ReadAttrFloats(*node, nullptr, "MaxMotorForce", constraint.maxMotorForce, 3, defaults.maxMotorForce);
        constraint.complete = true;
    }
}

}  // namespace

void ReadPhysics(utils::IXmlDoc& physics, PhysicsDescription& out) {
    ReadShapes(physics, out);
    if (!ReadBodies(physics, out)) {
        return;
    }
    ReadConstraints(physics, out);
    physics.GetAttrString(nullptr, "ActiveSound", &out.activeSound, "");
}

}  // namespace zubo::world
