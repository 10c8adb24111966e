/*
 * Keeps targets and stages unique by id as they are appended, and turns the format names of a
 * description into pixel formats. Each add function tests and records the id in one step, so the
 * lists and their id indexes agree only while entries are added through these functions.
 */
#include "engine/render/pipeline/pipeline_description.h"

#include <utility>

namespace zubo::render {

bool AddTarget(PipelineListSer& list, std::shared_ptr<PipelineTargetSer> target) {
    if (!list.targetIds.insert(target->id).second) {
        return false;
    }
    list.targets.push_back(std::move(target));
    return true;
}

bool AddStage(PipelineListSer& list, std::shared_ptr<PipelineStageSer> stage) {
    // The size is read before the push, so it is the position the stage is about to take. A taken
    // id keeps the index of the first stage, and the newcomer is dropped.
    if (!list.stageIndex.emplace(stage->id, static_cast<uint8_t>(list.stages.size())).second) {
        return false;
    }
    list.stages.push_back(std::move(stage));
    return true;
}

image::PixelFormat ColorFormatFromName(const std::string& name, const PipelineFormatCaps& caps) {
    using image::PixelFormat;
    // The fallback is plain 8-bit ARGB, not the device's default target format.
    const PixelFormat fallback = PixelFormat::A8R8G8B8;
    if (name == "ARGB8") {
        return caps.defaultTarget;
    }
    if (name == "ARGB16") {
        return caps.floatTargets ? PixelFormat::A16fB16fG16fR16f : caps.defaultTarget;
    }
    if (name == "ARGB32") {
        return caps.floatTargets ? PixelFormat::A32fB32fG32fR32f : caps.defaultTarget;
    }
    if (name == "R32F") {
        return PixelFormat::R32f;
    }
    if (name == "R11G11B10F") {
        return PixelFormat::B10fG11fR11f;
    }
    if (name == "G32R32F") {
        return PixelFormat::G32fR32f;
    }
    if (name == "A1RGB5") {
        return caps.adapterKind == 1 ? fallback : PixelFormat::A1R5G5B5;
    }
    if (name == "A2RGB10") {
        return caps.adapterKind == 8 ? PixelFormat::A2R10G10B10 : fallback;
    }
    return fallback;
}

image::PixelFormat DepthFormatFromName(const std::string& name) {
    if (name == "D24S8") {
        return image::PixelFormat::D24S8;
    }
    if (name == "D16") {
        return image::PixelFormat::D16;
    }
    // An empty value stands for no depth, so a misspelt name gives a target without depth and no
    // error.
    return {};
}

}  // namespace zubo::render
