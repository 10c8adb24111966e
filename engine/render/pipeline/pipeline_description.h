#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/zbimage/pixel_format.h"

namespace zubo::render {

// One render-target declaration of a pipeline description.
struct PipelineTargetSer {
    std::string id;
    image::PixelFormat colorFormat;
    // None for no depth.
    image::PixelFormat depthFormat;
    uint32_t backgroundColor = 0;
    float width = 0.0f;
    float height = 0.0f;
    // 0 selects width and height.
    float scale = 1.0f;
    bool multisample = false;
    bool shareSceneDepth = false;
    bool shareSceneInfo = false;
    bool container = false;
};

enum class PipelineCommandKind : uint32_t { DrawQuad = 0, DrawQuadVP = 1, DrawGeometry = 2 };

// One draw command (a pass) of a stage.
struct PipelineCmdSer {
    PipelineCommandKind kind = PipelineCommandKind::DrawQuad;
    std::string target;
    std::string technique;
    std::string material;
    // Source name to sampler number; a source given twice keeps its first number.
    std::map<std::string, uint32_t> textures;
    bool needClear = true;
    // Clear flags (1 colour, 2 depth, 4 stencil); 0 is the target's own.
    uint8_t clearType = 0;
    // The number of commands of the stage read before this one.
    uint32_t index = 0;
};

// One entry of a Gaussian blur's kernel list: four expressions.
struct PipelineKernelEntry {
    std::string x, y, z, w;
};

// One stage of a pipeline description.
struct PipelineStageSer {
    std::vector<PipelineCmdSer> commands;
    // From a `Kernels` child; only the Gaussian blur reads it.
    std::vector<PipelineKernelEntry> kernels;
    std::string id;
    std::string className = "Base";
    std::string boundTargetName;
    uint32_t boundTargetNumber = 0;
};

// The whole description: targets and stages in document order, ids unique in each list.
struct PipelineListSer {
    std::vector<std::shared_ptr<PipelineStageSer>> stages;
    std::vector<std::shared_ptr<PipelineTargetSer>> targets;
    std::map<std::string, uint8_t> stageIndex;
    // The ids in targets, so a long list is checked for a taken id without a walk.
    std::set<std::string> targetIds;
    bool useBackZBuffer = false;
    bool allowDepthTexture = false;
    bool restoreSceneDepth = false;
};

// Appends unless the id is taken; false when the entry is dropped.
bool AddTarget(PipelineListSer& list, std::shared_ptr<PipelineTargetSer> target);
bool AddStage(PipelineListSer& list, std::shared_ptr<PipelineStageSer> stage);

// What the device says about the colour formats a description may ask for.
struct PipelineFormatCaps {
    // The device's default render-target colour format, with alpha.
    image::PixelFormat defaultTarget = image::PixelFormat::A8R8G8B8;
    // The device reports 16- and 32-bit float targets and its option allowing them is set.
    bool floatTargets = false;
    // The adapter kind of the device's adapter information.
    uint32_t adapterKind = 0;
};

// The colour format a `format` name stands for on a device with these capabilities.
image::PixelFormat ColorFormatFromName(const std::string& name, const PipelineFormatCaps& caps);
// The depth format a `ds_format` name stands for; none for any other text.
image::PixelFormat DepthFormatFromName(const std::string& name);

}  // namespace zubo::render
