#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zubo::fx {

class Effect;
struct Param;
using ParamList = std::vector<std::shared_ptr<Param>>;

// The vertex attributes a pipeline links: (vertex usage, attribute name) pairs, and the names of the
// varyings captured by transform feedback.
struct AttributeList {
    std::vector<std::pair<uint32_t, std::string>> attributes;
    std::vector<std::string> feedbackVaryings;
};

// A byte block of values evaluated on the processor (uniform expressions) that a pipeline uploads.
struct UniformBlock {
    const void* data = nullptr;
    uint32_t size = 0;
};

// A compiled shader program of one effect pass, as each back end builds it.
class IPipeline {
public:
    virtual ~IPipeline() = default;
    // Once, before the first commit: where each parameter lives in the program.
    virtual void LinkParams(const ParamList& params) = 0;
    // For every pass drawn: the parameters' current values, the parameter index of each sampler, the
    // scalar and vector expression blocks and two further blocks.
    virtual void CommitParams(const ParamList& params, const std::vector<uint32_t>& samplerParams, UniformBlock scalars,
                              UniformBlock vectors, UniformBlock extraA, UniformBlock extraB) = 0;
    // One effect parameter per shader constant (integer, float, boolean or texture).
    virtual void CreateEffectParams(Effect& effect) = 0;
    virtual const ParamList& GetParams() const = 0;
    // The program image for the effect cache; empty when there is none. Its size goes to size.
    virtual std::shared_ptr<char> ToBinary(unsigned* size) = 0;

    // Travels in the back ends' program images.
    std::array<uint8_t, 16> identity{};
};

}  // namespace zubo::fx
