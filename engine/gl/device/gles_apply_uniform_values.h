#pragma once

#include <memory>

#include "engine/render/thread/render_command.h"
#include "engine/gl/device/gles2_pipeline.h"

namespace zubo::device {

// Uploads one commit's staged values on the render thread; the counted reference keeps the pipeline
// alive until the command has run.
class ApplyUniformValues final : public FRenderCommand {
public:
    ApplyUniformValues(std::shared_ptr<GLES2Pipeline> pipeline, const GLESUniformSnapshot& snapshot)
        : pipeline(std::move(pipeline)), snapshot(snapshot) {}

    uint32_t Execute() override {
        pipeline->Upload(snapshot);
        return sizeof(*this);
    }
    const char* GetName() const override { return "ApplyUniformValues"; }

private:
    std::shared_ptr<GLES2Pipeline> pipeline;
    GLESUniformSnapshot snapshot;
};

}  // namespace zubo::device
