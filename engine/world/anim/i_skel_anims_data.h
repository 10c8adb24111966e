/*
 * Declares the lookups a player chains to pose a bone: a name gives an animation index, a time
 * gives a key and a fraction, and SampleBone turns these into position, rotation and scale.
 */
#pragma once

#include <cstdint>

#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// The read-only view of a skeletal animation file that the players and animation trees use.
// Animation indices are 16-bit, 0xFFFF none.
class ISkelAnimsData {
public:
    virtual ~ISkelAnimsData() = default;
    virtual const char* GetAnimName(uint16_t anim) = 0;
    virtual uint16_t GetAnimIndex(const char* name) = 0;
    virtual uint32_t GetAnimCount() = 0;
    virtual int32_t GetAnimWordAttr(uint16_t anim) = 0;
    virtual bool IsAnimLoop(uint16_t anim) = 0;
    virtual uint16_t GetKeyCount(uint16_t anim) = 0;
    // The caller keeps the returned key and fraction and hands them on to SampleBone.
    virtual uint16_t FindKey(uint16_t anim, float time, uint16_t hint, float* fraction, bool nearest) = 0;
    virtual uint16_t FindKeyBackward(uint16_t anim, float time, uint16_t hint, float* fraction) = 0;
    virtual float GetAnimLength(uint16_t anim) = 0;
    virtual int16_t GetAnimComponentMask(uint16_t anim) = 0;
    virtual uint16_t GetBoneCount(uint16_t anim) = 0;
    virtual const char* GetBoneName(uint16_t anim, uint16_t bone) = 0;
    virtual const char* GetPivotBoneName(uint16_t anim) = 0;
    // Results come back through the three references. The bone index belongs to this animation, as
    // bone counts and names are asked per animation, so it must not be carried over to another.
    virtual void SampleBone(uint16_t anim, uint16_t bone, uint16_t key, float fraction, Vector3& position,
                            Quaternion& rotation, Vector3& scale) = 0;
    virtual float GetKeyTime(uint16_t anim, float time) = 0;
    virtual int16_t GetPivotBoneIndex(uint16_t anim) = 0;
};

}  // namespace zubo::world
