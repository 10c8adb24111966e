#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/pipeline/pipeline_stage.h"

namespace zubo::render {

// The stage of the description's class name; null, after a log line, for a name no class has.
std::unique_ptr<PipelineStage> MakePipelineStage(const std::string& className, PostProcessPipeline& pipeline,
                                                 IPipelineServices& services);

// Down-sample, bright pass and two blur passes.
class Bloom : public PipelineStage {
public:
    using PipelineStage::PipelineStage;
    bool PrepareParams() override;

protected:
    uint32_t RequiredPasses() const override { return 4; }
};

class DofDX : public PipelineStage {
public:
    using PipelineStage::PipelineStage;
    bool PrepareParams() override;
};

// A horizontal and a vertical pass sharing "PixelKernelWeight".
class GaussanBlur : public PipelineStage {
public:
    using PipelineStage::PipelineStage;
    bool Unserialize(const PipelineStageSer& declaration) override;
    bool PrepareParams() override;

protected:
    uint32_t RequiredPasses() const override { return 2; }

private:
    std::vector<PipelineKernelEntry> kernels;
};

class LenDirty : public PipelineStage {
public:
    using PipelineStage::PipelineStage;
    bool PrepareParams() override;

protected:
    uint32_t RequiredPasses() const override { return 5; }
};

// Blurs the rectangles the scripts add, drawn as geometry passes.
class AreaBlur : public PipelineStage {
public:
    static constexpr size_t kMaxAreas = 50;
    using PipelineStage::PipelineStage;
    bool Init(const PipelineStageSer& declaration) override;
    bool PrepareParams() override;
    void DrawGeometryPass(Pass& pass) override;
    void ReleaseQuads() override;
    // Left, top, right and bottom in pixels; ignored beyond the fiftieth.
    void AddArea(float left, float top, float right, float bottom);
    void ClearAreas();
    const std::vector<std::array<float, 4>>& GetAreas() const { return areas; }
    const std::vector<QuadVertex>& GetAreaVertices() const { return areaVertices; }

protected:
    uint32_t RequiredPasses() const override { return 3; }

private:
    std::vector<std::array<float, 4>> areas;
    std::vector<QuadVertex> areaVertices;
    uint64_t areaGeneration = 0;
    bool areasChanged = true;
};

// Eye adaptation: "time_passed" on the seventh pass each frame.
class Hdr : public PipelineStage {
public:
    static constexpr double kNeverDrawn = -100000.0;
    using PipelineStage::PipelineStage;
    bool PrepareParams() override;
    void Draw() override;

protected:
    uint32_t RequiredPasses() const override { return 7; }

private:
    double lastTime = kNeverDrawn;
};

// Draws its geometry passes as a box placed by "box_mat".
class Glow : public PipelineStage {
public:
    using PipelineStage::PipelineStage;
    void DrawGeometryPass(Pass& pass) override;
    // Whether some element differs from the identity's by more than 0.0001.
    static bool IsPlaced(const float matrix[16]);
};

class ColorGrading : public PipelineStage {
public:
    using PipelineStage::PipelineStage;
    void Draw() override;
};

class SunShaftPost : public PipelineStage {
public:
    using PipelineStage::PipelineStage;
    void Draw() override;
};

class Distortion : public PipelineStage {
public:
    using PipelineStage::PipelineStage;
    void Draw() override {}
};

}  // namespace zubo::render
