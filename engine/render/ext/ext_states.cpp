/*
 * Builds a state block in two passes over the same list: the indices first, because Create takes
 * the set of states, then one Set for each value.
 */
#include "engine/render/ext/ext_states.h"

#include <vector>

#include "engine/fx/states.h"

namespace zubo::render {

std::shared_ptr<fx::States> MakeStates(std::initializer_list<std::pair<unsigned, uint32_t>> values) {
    std::vector<unsigned> indices;
    for (const auto& [state, value] : values) {
        indices.push_back(state);
    }
    std::shared_ptr<fx::States> states = fx::States::Create(indices, fx::StatesKind::Render, 0);
    for (const auto& [state, value] : values) {
        states->Set(state, value);
    }
    return states;
}

}  // namespace zubo::render
