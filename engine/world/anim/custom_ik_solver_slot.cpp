/*
 * Swaps a model's IK solver in a fixed order: the old one is detached and released first, and the
 * new one is referenced only after it has accepted the model.
 */
#include "engine/world/anim/custom_ik_solver_slot.h"

#include <utility>

namespace zubo::world {

bool CustomIKSolverSlot::Set(ICustomIKModel* model, ICustomIKSolver* solver) {
    if (held != nullptr) {
        // The slot is emptied before the calls out, so Get already gives null while the old solver
        // detaches.
        ICustomIKSolver* old = std::exchange(held, nullptr);
        old->Attach(nullptr);
        old->Release();
    }
    if (solver == nullptr) {
        return true;
    }
    if (model == nullptr || !solver->Attach(model)) {
        return false;
    }
    solver->AddRef();
    held = solver;
    return true;
}

}  // namespace zubo::world
