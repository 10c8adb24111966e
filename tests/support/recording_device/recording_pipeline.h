#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/fx/i_pipeline.h"
#include "tests/support/recording_device/call_log.h"

namespace zubo::testing {

// A pipeline that compiles nothing: it records links and commits (with the expression blocks' floats)
// and serialises its stage names and identity, so a pipeline made again from its image is equal.
class RecordingPipeline : public fx::IPipeline {
public:
    RecordingPipeline(std::shared_ptr<CallLog> log, std::string vertex, std::string pixel);
    // None unless the bytes are an image ToBinary wrote.
    static std::shared_ptr<RecordingPipeline> FromBinary(std::shared_ptr<CallLog> log, const char* data, unsigned size);

    void LinkParams(const fx::ParamList& params) override;
    void CommitParams(const fx::ParamList& params, const std::vector<uint32_t>& samplerParams, fx::UniformBlock scalars,
                      fx::UniformBlock vectors, fx::UniformBlock extraA, fx::UniformBlock extraB) override;
    void CreateEffectParams(fx::Effect& effect) override;
    const fx::ParamList& GetParams() const override { return params; }
    std::shared_ptr<char> ToBinary(unsigned* size) override;

    const std::string vertex;
    const std::string pixel;
    // The expression blocks of the last commit, as floats.
    std::vector<float> scalars;
    std::vector<float> vectors;

private:
    std::shared_ptr<CallLog> log;
    fx::ParamList params;
};

}  // namespace zubo::testing
