#include "engine/material/render_effect.h"

#include <utility>

#include "engine/material/param_table.h"

namespace zubo::render {

Effect::Effect(std::shared_ptr<fx::Effect> compiled, ParamTable* table, uint32_t memSize)
    : compiled(std::move(compiled)), table(table), memSize(memSize) {}

Effect::~Effect() {
    if (table != nullptr) {
        table->Release();
    }
}

void Effect::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

}  // namespace zubo::render
