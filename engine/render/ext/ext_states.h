#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

namespace zubo::fx {
class States;
}

namespace zubo::render {

// A render-state block of exactly these states (device render-state indices) with these values.
std::shared_ptr<fx::States> MakeStates(std::initializer_list<std::pair<unsigned, uint32_t>> values);

}  // namespace zubo::render
