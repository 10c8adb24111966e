/*
 * Stands in for a model so that a ragdoll can run without one: reads come from public fields that
 * a test sets, and writes are recorded for the test to inspect.
 */
#pragma once

#include <map>
#include <string>

#include "engine/collision/bullet/ragdoll_model.h"

namespace zubo::collision::testing {

// A skeleton of the tests': named bones with world matrices, a node, the scene world it is in, and what
// the ragdoll wrote.
class RagdollSkeleton final : public RagdollModel {
public:
    uint16_t GetBoneCount() override { return boneCount; }
    // An unknown name gives -1.
    int32_t FindBone(const char* name) override {
        const auto found = names.find(name);
        return found != names.end() ? found->second : -1;
    }
    // A bone without a matrix reads as the identity and still reports success, even for an index
    // beyond boneCount.
    bool GetBoneWorldMatrix(uint16_t bone, Matrix& out) override {
        const auto found = bones.find(bone);
        out = found != bones.end() ? found->second : Matrix::Identity();
        return true;
    }
    // Kept apart from bones, so what the ragdoll writes does not change the pose it reads next.
    void SetBoneWorldMatrix(uint16_t bone, const Matrix& matrix) override { written[bone] = matrix; }
    void SetBonePhysics(uint16_t bone, bool on) override { physics[bone] = on; }
    void RefreshAnimatedBones() override { ++refreshes; }
    bool HasNode() override { return node; }
    Vector3 GetNodeScale() override { return scale; }
    Matrix GetNodeWorldMatrix() override { return nodeMatrix; }
    // Takes over the position and ignores the other two arguments; a later read of the node's
    // matrix sees the move.
    void SetNodeWorldTransform(const Vector3& position, const Vector3&, const math3d::Matrix3&) override {
        nodeMatrix.SetTranslation(position);
    }
    void SetNodeBoundingBox(const math3d::BoundingBox& box) override { nodeBox = box; }
    SceneCol* FindSceneCol() override { return scene; }
    world::ISpaceObject* GetObject() override { return nullptr; }

    // Twice the number of named bones, so indices 4 to 7 exist but cannot be found by name.
    uint16_t boneCount = 8;
    std::map<std::string, int32_t> names{{"pelvis", 0}, {"spine", 1}, {"arm", 2}, {"leg", 3}};
    std::map<uint16_t, Matrix> bones;
    std::map<uint16_t, Matrix> written;
    std::map<uint16_t, bool> physics;
    int refreshes = 0;
    bool node = true;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Matrix nodeMatrix;
    math3d::BoundingBox nodeBox;
    SceneCol* scene = nullptr;
};

}  // namespace zubo::collision::testing
