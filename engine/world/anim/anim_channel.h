#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math3d/trans_info.h"
#include "engine/utils/time_line.h"
#include "engine/world/anim/bones_anim_data.h"

namespace zubo::world {

// One pose record per bone, indexed by bone number.
struct AnimPose {
    std::array<math3d::TransInfo, kMaxAnimBones> bones;
};

inline constexpr uint16_t kNoClip = 0xFFFF;
inline constexpr uint8_t kNoBone = 255;
inline constexpr uint16_t kNoTrack = 65535;

// Component bits of a channel's mask.
enum AnimComponent : uint16_t { kAnimPosition = 1, kAnimRotation = 2, kAnimScale = 4, kAnimAllComponents = 7 };

// One clip in play. The record owns its poses; copying it copies them.
struct AnimChannel {
    explicit AnimChannel(const FrameTimeControl* frameTime = nullptr) : clock(frameTime) {}
    AnimChannel(const AnimChannel& other);
    AnimChannel& operator=(const AnimChannel& other);
    AnimChannel(AnimChannel&&) = default;
    AnimChannel& operator=(AnimChannel&&) = default;

    bool IsPlaying() const { return clock.Playing(); }
    bool HasClip() const { return clipId != kNoClip; }
    // Allocates an identity pose when there is none.
    AnimPose& EnsurePose();

    uint16_t setNumber = 0;
    uint16_t clipId = kNoClip;
    // The set whose bone offsets apply while the channel is sampled; 0 none.
    uint16_t offsetSet = 0;
    uint8_t spare = 0;
    utils::TimeLine clock;
    float rate = 1.0f;
    uint16_t keyIndex = 0;
    // Walks towards the key index in the key step.
    uint16_t keyHint = 0;
    float keyFraction = 0.0f;
    uint16_t syncField = 0;
    uint16_t spare2 = 0;
    uint16_t componentMask = kAnimAllComponents;
    float weight = 1.0f;
    int32_t priority = 0;
    // Fade-out weight of a stopped layer.
    float fade = 0.0f;
    std::unique_ptr<AnimPose> pose;
    // What the partner combination takes as the clip's start.
    std::unique_ptr<AnimPose> referencePose;
    uint8_t ignoreLocks = 0;
};

// Empties a channel for reuse; its clock's times and its offset set stay.
void ResetChannel(AnimChannel& channel);

// A clip laid over the channels: the partner (the additive clip) and the attach slots. Its
// channel's reference pose is its start pose, sampled when it started.
struct AnimOverlay {
    explicit AnimOverlay(const FrameTimeControl* frameTime = nullptr) : channel(frameTime) {}

    AnimChannel channel;
    // Where and how fast it plays from when it starts.
    float startTime = 0.0f;
    float speed = 1.0f;
    bool started = false;
    // Of an attach slot: the bones it drives, a fixed progress in 0..1 (otherwise it plays), a
    // word of the caller's and the fade from the clip it replaced.
    std::vector<uint8_t> bones;
    float progress = -1.0f;
    uint32_t word = 0;
    float fadeRemaining = 0.0f;
    float fadeLength = 0.0f;
};

// A bone's offset in an offset set: its position is scaled by the x scale and moved, its rotation
// turned; identity at construction.
struct BoneOffset {
    uint32_t value = 0;
    math3d::TransInfo transform;
};

}  // namespace zubo::world
