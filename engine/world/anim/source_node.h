#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/world/anim/anim_blend_handlers.h"
#include "engine/world/anim/anim_channel.h"
#include "engine/world/anim/i_animation_node.h"

namespace zubo::world {

// A leaf that plays one clip of the animator's sets on its own clock and samples it into a pose;
// it raises the clip's cue events and its stop and change records. A clip name the sets lack
// is refused, or, with allowMissingAsset, played as an empty node.
class SourceNode final : public IAnimationNode {
public:
    explicit SourceNode(Animator* owner);
    ~SourceNode() override;

    void Update(float timeFactor) override;
    void EvaluatePose(AnimationPose& pose, const float* phaseOverride) override;
    std::string GetTypeName() const override { return "[Source] <ClipName = " + clipName + "> "; }
    void SetPhase(float phase) override;
    void Activate() override;
    void Deactivate() override;
    const Timing& GetTiming() override;
    void BindParameter(const std::string& name) override;
    // Asks for the clip's keys ahead of its first use.
    void PreloadClip();

    // False (logged) for an unknown clip without allowMissingAsset; the name is kept either way.
    bool SetClip(const std::string& name);
    // Seconds; 0 for a missing clip.
    float GetLength() const;
    bool IsMissing() const { return missing; }
    utils::TimeLine& GetClock() { return channel.clock; }

    bool ignoreEvent = false;
    bool allowMissingAsset = false;
    std::string clipName;

private:
    bool Plays() const { return !missing && channel.HasClip(); }
    uint16_t AnimNumber() const;

    // The clip's place and clock, as the player's sampling reads them.
    AnimChannel channel;
    bool missing = false;
    SourceHandler handler{this};
};

PyTypeObject* SourceNodeType();

}  // namespace zubo::world
