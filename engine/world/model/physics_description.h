#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// The ragdoll description of a model's "Physics" element.
struct PhysicsDescription {
    struct Shape {
        std::string type;
        float size[3] = {};
        float scale[3] = {1, 1, 1};
        float rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        float position[3] = {};
    };
    struct Body : Shape {
        std::string boneName;
        float mass = 10.0f;
        float friction = 0.5f;
        // "Restitution" and then "PForce" land here; "PForce" is what stays.
        float restitution = 1.0f;
        float damping[2] = {0.5f, 0.15f};
        std::string sound;
    };
    struct Constraint {
        std::string type;
        uint32_t bodyA = 0;
        uint32_t bodyB = 0;
        float rotationA[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        float rotationB[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        float positionA[3] = {};
        float positionB[3] = {};
        float limit[3] = {};
        float targetVelocity[3] = {};
        float maxMotorForce[3] = {};
        // False for a constraint that names a body beyond the list.
        bool complete = false;
    };

    std::vector<Shape> shapes;
    std::vector<Body> bodies;
    std::vector<Constraint> constraints;
    std::string activeSound;
};

// Reads the element; logs what the description gets wrong.
void ReadPhysics(utils::IXmlDoc& physics, PhysicsDescription& out);

}  // namespace zubo::world
