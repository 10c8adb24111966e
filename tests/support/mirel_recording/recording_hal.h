#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"

namespace zubo::testing {

// Keeps the four state groups and notes each application ("depth", "stencil", "blend",
// "raster") in order.
class RecordingRenderStates : public mirel2d::hal::RenderStates {
public:
    void setDepthState(const mirel2d::hal::DepthStateDesc* desc) override { Apply(depth, desc, "depth"); }
    void setStencilState(const mirel2d::hal::StencilStateDesc* desc) override { Apply(stencil, desc, "stencil"); }
    void setBlendState(const mirel2d::hal::BlendStateDesc* desc) override { Apply(blend, desc, "blend"); }
    void setRasterState(const mirel2d::hal::RasterStateDesc* desc) override { Apply(raster, desc, "raster"); }
    mirel2d::hal::DepthStateDesc getDepthState() const override { return depth; }
    mirel2d::hal::StencilStateDesc getStencilState() const override { return stencil; }
    mirel2d::hal::BlendStateDesc getBlendState() const override { return blend; }
    mirel2d::hal::RasterStateDesc getRasterState() const override { return raster; }

    mirel2d::hal::DepthStateDesc depth;
    mirel2d::hal::StencilStateDesc stencil;
    mirel2d::hal::BlendStateDesc blend;
    mirel2d::hal::RasterStateDesc raster;
    std::vector<std::string> applied;

private:
    template <class Desc>
    void Apply(Desc& stored, const Desc* desc, const char* group) {
        if (desc != nullptr) {
            stored = *desc;
        }
        applied.push_back(group);
    }
};

// A device layer that records what it is asked; the process-wide one while it lives.
class RecordingHalRenderer : public mirel2d::hal::Renderer {
public:
    struct Clear {
        uint32_t flags;
        mirel2d::Color4F color;
        float depth;
        int32_t stencil;
    };
    struct Area {
        int32_t x, y, width, height;
        bool operator==(const Area&) const = default;
    };

    RecordingHalRenderer();
    ~RecordingHalRenderer() override;
    RecordingHalRenderer(const RecordingHalRenderer&) = delete;
    RecordingHalRenderer& operator=(const RecordingHalRenderer&) = delete;

    void clear(uint32_t flags, const mirel2d::Color4F& color, float depth, int32_t stencil) override {
        clears.push_back({flags, color, depth, stencil});
    }
    void setViewport(int32_t x, int32_t y, int32_t width, int32_t height) override {
        viewports.push_back({x, y, width, height});
    }
    void setScissor(int32_t x, int32_t y, int32_t width, int32_t height) override {
        scissors.push_back({x, y, width, height});
    }
    std::shared_ptr<mirel2d::hal::RenderStates> getRenderStates() override { return states; }
    mirel2d::hal::HighLevelLanguage getShaderLanguage() override { return language; }

    std::shared_ptr<RecordingRenderStates> states = std::make_shared<RecordingRenderStates>();
    mirel2d::hal::HighLevelLanguage language = mirel2d::hal::HighLevelLanguage::kGlsl;
    std::vector<Clear> clears;
    std::vector<Area> viewports;
    std::vector<Area> scissors;

private:
    mirel2d::hal::Renderer* previous;
};

}  // namespace zubo::testing
