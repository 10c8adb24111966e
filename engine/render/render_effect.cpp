/*
 * Holds a compiled effect with its parameter table and deletes itself when the last reference is
 * released.
 */
#include "engine/render/render_effect.h"

#include <utility>

namespace zubo::render {

Effect::Effect(std::shared_ptr<fx::Effect> compiled, ParamTable table, uint32_t memSize)
    : compiled(std::move(compiled)), table(std::move(table)), memSize(memSize) {}

Effect::~Effect() = default;

void Effect::Release() {
    // fetch_sub returns the count before the subtraction, so 1 means this call dropped the last
    // reference.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

}  // namespace zubo::render
