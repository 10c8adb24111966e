#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math3d/vector2.h"
#include "engine/math3d/vector3.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/sfx_base_data.h"

// The descriptions of the emitting particle kinds: the emitter settings they share, read after the
// common attributes, with the shape track's emission points and the bones to emit from.
namespace zubo::world {

class EmitterData : public SfxBaseData {
public:
    static constexpr size_t kPathField = 256;
    static constexpr int32_t kBoneEmission = 7;
    static constexpr int32_t kShapeEmission = 9;
    // "SelBindBonesIdx" is read up to this many characters.
    static constexpr size_t kBoneListText = 1024;
    // Bones are numbered in 8 bits, 255 meaning none.
    static constexpr uint16_t kLastBone = 254;

    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    float emissionLifeSpan = 0.0f;
    int32_t emissionType = 0;
    float refThickerLen = 0.0f;
    float emissionHight = 5.0f;
    bool inside = true;
    char trkShapeFile[kPathField] = {};
    uint32_t trkShapeSample = 1;
    Vector3 accelForward{0.0f, 1.0f, 0.0f};
    float friction = 0.0f;
    float minSpriteLifespan = 1.0f;
    float maxSpriteLifespan = 1.0f;
    Vector3 planeDir{0.0f, 1.0f, 0.0f};
    bool enableZBuffer = true;
    Vector3 randomSum;
    uint32_t randomSumInterval = 0;
    uint32_t anchorSum = 0;
    float earlierTime = 0.0f;
    float particlesPerSecond = 0.0f;
    bool emitEven = true;
    float emitUnevenTime = 1.0f;
    float emitEvenRandom = 0.0f;
    float preEmitTime = 0.0f;
    bool emitAtBegin = false;
    float emitSleepMax = -1.0f;
    float emitSleepMin = -1.0f;
    float emitActiveMax = -1.0f;
    float emitActiveMin = -1.0f;
    int32_t trackActionType = 0;
    int32_t colorType = 1;
    bool randomOrigRotate = false;
    bool rotDegreeSpeedOld = false;
    // Radians.
    float origDegree = 0.0f;
    float origDegreeRandom = 0.0f;
    math3d::Curve rotDegreeSpeed;
    float rotDegreeSpeedRandom = 0.0f;
    bool isDerive = false;
    float deriveValue = 0.5f;
    int32_t collisionPlane = 0;
    float collisionPlaneOffset = 0.0f;
    float rebondAttenuation = 0.5f;
    bool emitAtGround = false;
    int32_t particleSortType = 0;
    math3d::Curve emissionRadius;
    math3d::Curve gravity;
    math3d::Curve minSpriteVelocity;
    math3d::Curve maxSpriteVelocity;
    math3d::Curve emissionDirDegree;
    // From the shape track (emission type 9) and "SelBindBonesIdx" (emission type 7).
    std::vector<Vector2> shapePoints;
    // The x and z jitter about each shape point.
    Vector2 shapeJitter{0.0f, 0.0f};
    std::vector<uint16_t> boneIndices;

protected:
    explicit EmitterData(int32_t kind) : SfxBaseData(kind) {}

private:
    void ReadRotation(utils::IXmlDoc& node);
    void ReadBones(utils::IXmlDoc& node);
    void ReadShape();
};

}  // namespace zubo::world
