#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"

namespace zubo::world {

class SkeletalAnim;

// What a custom IK solver asks of the skinned model it is attached to.
class ICustomIKModel {
public:
    static constexpr uint16_t kNoBone = 255;
    static constexpr int32_t kSpaceWorld = 1;
    static constexpr int32_t kSpaceModel = 2;

    virtual ~ICustomIKModel() = default;
    // kNoBone when the model has no bone of that name.
    virtual uint16_t GetBoneIndex(const char* name) = 0;
    // kNoBone for a root, and for kNoBone.
    virtual uint16_t GetParentBone(uint16_t bone) = 0;
    virtual uint16_t GetRootBone() = 0;
    // The bone's matrix of the current pose in the world (kSpaceWorld) or the model's space.
    virtual Matrix GetBoneMatrix(uint16_t bone, int32_t space) = 0;
    // The animator whose current pose the solver writes; null while the model has none.
    virtual SkeletalAnim* GetModelAnimator() = 0;
};

// A solver that a skinned model runs over its pose. Reference counted: it starts with one reference
// and deletes itself when the last one goes. Main thread.
class ICustomIKSolver {
public:
    ICustomIKSolver(const ICustomIKSolver&) = delete;
    ICustomIKSolver& operator=(const ICustomIKSolver&) = delete;

    void AddRef() { ++references; }
    void Release() {
        if (--references == 0) {
            delete this;
        }
    }
    int32_t GetRefCount() const { return references; }

    // Null detaches; false when the solver cannot take the model.
    virtual bool Attach(ICustomIKModel* model) = 0;
    virtual void Update() = 0;
    virtual void Solve() = 0;

protected:
    ICustomIKSolver() = default;
    virtual ~ICustomIKSolver() = default;

private:
    int32_t references = 1;
};

}  // namespace zubo::world
