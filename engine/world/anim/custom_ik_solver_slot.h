#pragma once

#include "engine/world/anim/i_custom_ik_solver.h"

namespace zubo::world {

// The one custom IK solver a skinned model holds, with one reference of its own.
class CustomIKSolverSlot {
public:
    CustomIKSolverSlot() = default;
    ~CustomIKSolverSlot() { Set(nullptr, nullptr); }
    CustomIKSolverSlot(const CustomIKSolverSlot&) = delete;
    CustomIKSolverSlot& operator=(const CustomIKSolverSlot&) = delete;

    // Detaches and releases the solver held so far, then keeps the new one only when it attaches
    // to the model; null only removes. False when the new solver refuses the model.
    bool Set(ICustomIKModel* model, ICustomIKSolver* solver);
    ICustomIKSolver* Get() const { return held; }

private:
    ICustomIKSolver* held = nullptr;
};

}  // namespace zubo::world
