#pragma once

#include <cfenv>
#include <cstdint>

namespace zubo::game {

// Runs battle arithmetic in the default floating-point environment (round to nearest, no
// flush-to-zero, no denormals-are-zero), whatever the caller set, and gives the caller's back.
class DefaultFloatEnvironment {
public:
    DefaultFloatEnvironment();
    ~DefaultFloatEnvironment();
    DefaultFloatEnvironment(const DefaultFloatEnvironment&) = delete;
    DefaultFloatEnvironment& operator=(const DefaultFloatEnvironment&) = delete;

private:
    std::fenv_t callers;
    uint32_t callersControl;
};

}  // namespace zubo::game
