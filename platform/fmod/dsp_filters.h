#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {

// The audio work of one DSP unit on interleaved stereo frames, in place, with its parameters by
// index. Types the stand-in does not filter keep their parameters and pass the sound through.
class DspProcessor {
public:
    virtual ~DspProcessor() = default;
    int ParameterCount() const { return static_cast<int>(parameters.size()); }
    float Parameter(int index) const { return parameters[static_cast<size_t>(index)]; }
    // False for an index or value outside the parameter's range.
    bool SetParameter(int index, float value);
    virtual void Process(float* frames, size_t count) = 0;

protected:
    struct Range {
        float minimum;
        float maximum;
        float initial;
    };
    explicit DspProcessor(std::vector<Range> ranges);
    virtual void OnChange() {}

    std::vector<Range> ranges;
    std::vector<float> parameters;
};

std::unique_ptr<DspProcessor> MakeDspProcessor(FMOD_DSP_TYPE type, int rate);

}  // namespace fmodstandin
