/*
 * Fills an emitter's settings from one XML node and works out what can be derived from them once.
 * Read takes the base attributes first, then the plain ones, the rotation and the curves, and ends
 * with bones or shape points as emissionType selects. ReadRotation folds two ways of writing a
 * rotation into the same radian fields. ReadShape borrows a track from TrackDataMgr just long
 * enough to copy its outline, which EmitterShape turns into points. GetMemSize then counts the
 * object with the keys, points and bones it has gathered.
 */
#include "engine/world/sfx/emitter_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/sfx/emitter_shape.h"
#include "engine/world/sfx/sfx_read_helpers.h"
#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/track_data_mgr.h"

namespace zubo::world {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

// The curve with every key's value in radians, its modes kept.
math3d::Curve InRadians(const math3d::Curve& degrees) {
    // The new curve starts with its own modes, so both are copied; key times stay as they are and
    // only values scale, 180 becoming about 3.1416.
    math3d::Curve radians;
    radians.cycleMode = degrees.cycleMode;
    radians.interpolator = degrees.interpolator;
    for (const auto& key : degrees.GetKeys())
        radians.AddKey(key.time, key.value * kRadiansPerDegree);
    return radians;
}

}  // namespace

void EmitterData::Read(utils::IXmlDoc& node) {
    // Has to come first: fxLifeSpan, which belongs to the base, is the default of the emission
    // life span on the next line.
    SfxBaseData::Read(node);
    node.GetAttrFloat("", "EmissionLifeSpan", &emissionLifeSpan, fxLifeSpan);
    node.GetAttrInt("", "EmissionType", &emissionType, 0);
    node.GetAttrFloat("", "RefThickerLen", &refThickerLen, 0.0f);
    node.GetAttrFloat("", "EmissionHight", &emissionHight, 5.0f);
    node.GetAttrBool("", "Inside", &inside, true);
    node.GetAttrString("", "TrkShapeFile", trkShapeFile, sizeof trkShapeFile, "");
    node.GetAttrUInt("", "TrkShapeSample", &trkShapeSample, 1);
    ReadVector3(node, "AccelForward", accelForward);
    node.GetAttrFloat("", "Friction", &friction, 0.0f);
    node.GetAttrFloat("", "MinSpriteLifespan", &minSpriteLifespan, 1.0f);
    node.GetAttrFloat("", "MaxSpriteLifespan", &maxSpriteLifespan, 1.0f);
    ReadVector3(node, "PlaneDir", planeDir);
    node.GetAttrBool("", "EnableZBuffer", &enableZBuffer, true);
    ReadVector3(node, "RandomSum", randomSum);
    node.GetAttrUInt("", "RandomSumInterval", &randomSumInterval, 0);
    node.GetAttrUInt("", "AnchorSum", &anchorSum, 0);
    node.GetAttrFloat("", "EarlierTime", &earlierTime, 0.0f);
    node.GetAttrFloat("", "ParticlesPerSecond", &particlesPerSecond, 0.0f);
    node.GetAttrBool("", "EmitEven", &emitEven, true);
    node.GetAttrFloat("", "EmitUnevenTime", &emitUnevenTime, 1.0f);
    node.GetAttrFloat("", "EmitEvenRandom", &emitEvenRandom, 0.0f);
    node.GetAttrFloat("", "PreEmitTime", &preEmitTime, 0.0f);
    node.GetAttrBool("", "EmitAtBegin", &emitAtBegin, false);
    node.GetAttrFloat("", "EmitSleepMax", &emitSleepMax, -1.0f);
    node.GetAttrFloat("", "EmitSleepMin", &emitSleepMin, -1.0f);
    node.GetAttrFloat("", "EmitActiveMax", &emitActiveMax, -1.0f);
    node.GetAttrFloat("", "EmitActiveMin", &emitActiveMin, -1.0f);
    node.GetAttrInt("", "TrackActionType", &trackActionType, 0);
    node.GetAttrInt("", "ColorType", &colorType, 1);
    node.GetAttrBool("", "RandomOrigRotate", &randomOrigRotate, false);
    // Read before ReadRotation, which may force the flag to true; the other way round this
    // attribute would overwrite that choice.
    node.GetAttrBool("", "RotDegreeSpeedOld", &rotDegreeSpeedOld, false);
    ReadRotation(node);
    node.GetAttrBool("", "IsDerive", &isDerive, false);
    node.GetAttrFloat("", "DeriveValue", &deriveValue, 0.5f);
    node.GetAttrInt("", "CollisionPlane", &collisionPlane, 0);
    node.GetAttrFloat("", "CollisionPlaneOffset", &collisionPlaneOffset, 0.0f);
    node.GetAttrFloat("", "RebondAttenuation", &rebondAttenuation, 0.5f);
    node.GetAttrBool("", "EmitAtGround", &emitAtGround, false);
    node.GetAttrInt("", "ParticleSortType", &particleSortType, 0);
    // Takes no attribute as a fallback; a curve without keys evaluates to 0.
    ReadFloatCurveElement(node, "EmissionRadiusFrame", emissionRadius);
    ReadFloatCurveOrAttribute(node, "GravityFrame", "Gravity", 0.0f, gravity);
    ReadFloatCurveOrAttribute(node, "MinSpriteVelocityFrame", "MinSpriteVelocity", 0.0f, minSpriteVelocity);
    ReadFloatCurveOrAttribute(node, "MaxSpriteVelocityFrame", "MaxSpriteVelocity", 0.0f, maxSpriteVelocity);
    // Gives the curve at least one key. Its values stay as read, without the radian conversion
    // that ReadRotation applies to its own.
    if (!ReadFloatCurveElement(node, "EmissionDirDegreeFrame", emissionDirDegree))
        emissionDirDegree.AddKey(0.0f, 0.0f);
    // Depends on emissionType having been read above; types other than these two need neither the
    // bone list nor the track.
    if (emissionType == kBoneEmission)
        ReadBones(node);
    if (emissionType == kShapeEmission)
        ReadShape();
}

void EmitterData::ReadRotation(utils::IXmlDoc& node) {
    // Whether OrigDegree can be read picks the form: a centre with a random spread here, or the
    // minimum and maximum angles below.
    if (node.GetAttrFloat("", "OrigDegree", &origDegree, 0.0f)) {
        node.GetAttrFloat("", "OrigDegreeRandom", &origDegreeRandom, 0.0f);
        math3d::Curve degrees;
        // Without the curve element, the plain attribute becomes a single key at time 0, a
        // constant speed, and the old-speed flag is set whatever its attribute said.
        if (!ReadFloatCurveElement(node, "RotDegreeSpeedFrame", degrees)) {
            float speed = 0.0f;
            node.GetAttrFloat("", "RotDegreeSpeed", &speed, 0.0f);
            degrees.AddKey(0.0f, speed);
            rotDegreeSpeedOld = true;
        }
        node.GetAttrFloat("", "RotDegreeSpeedRandom", &rotDegreeSpeedRandom, 0.0f);
        // Everything above is still in degrees. The curve is converted through a local copy so
        // that the member only ever receives radians.
        origDegree *= kRadiansPerDegree;
        origDegreeRandom *= kRadiansPerDegree;
        rotDegreeSpeedRandom *= kRadiansPerDegree;
        rotDegreeSpeed = InRadians(degrees);
        return;
    }
    float minEnd = 0.0f;
    float maxEnd = 0.0f;
    float minOrig = 0.0f;
    float maxOrig = 0.0f;
    node.GetAttrFloat("", "MinEndDegree", &minEnd, 0.0f);
    node.GetAttrFloat("", "MaxEndDegree", &maxEnd, 0.0f);
    node.GetAttrFloat("", "MinOrigDegree", &minOrig, 0.0f);
    node.GetAttrFloat("", "MaxOrigDegree", &maxOrig, 0.0f);
    for (float* angle : {&minEnd, &maxEnd, &minOrig, &maxOrig})
        *angle *= kRadiansPerDegree;
    // Centre and half width of the starting range: 10 to 30 degrees gives 20 with a spread of 10.
    // The absolute value lets the two limits come in either order.
    origDegree = (minOrig + maxOrig) / 2.0f;
    origDegreeRandom = std::fabs(maxOrig - minOrig) / 2.0f;
    // The range spans the start angles as well as the end angles. With starts 10 to 30 and ends
    // 100 to 200 it is 10 to 200, so the key below is 105 - 20 = 85 and the spread 95; 20 + 85
    // give or take 95 leads back to 10 and 200.
    const float low = std::min({minEnd, maxEnd, minOrig, maxOrig});
    const float high = std::max({minEnd, maxEnd, minOrig, maxOrig});
    // Starts from an empty curve, since AddKey would otherwise merge the new key with those
    // already held.
    rotDegreeSpeed = math3d::Curve();
    rotDegreeSpeed.AddKey(0.0f, (high + low) / 2.0f - origDegree);
    rotDegreeSpeedRandom = std::fabs(high - low) / 2.0f;
    rotDegreeSpeedOld = true;
}

// Collects runs of digits, with any other character as a separator, so "3,12;300" gives 3 and 12,
// and 300 is dropped for being above kLastBone. Order and duplicates are kept.
void EmitterData::ReadBones(utils::IXmlDoc& node) {
    char text[kBoneListText] = {};
    node.GetAttrString("", "SelBindBonesIdx", text, sizeof text, "");
    boneIndices.clear();
    uint32_t value = 0;
    bool inNumber = false;
    // The loop has no end condition because the terminating zero must pass through the code below
    // too, which stores a number that ends the text.
    for (const char* c = text;; ++c) {
        if (*c >= '0' && *c <= '9') {
            // Digits beyond any bone number saturate; such an index is dropped below.
            value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(*c - '0'), 0x10000);
            inNumber = true;
            continue;
        }
        // The flag tells a written 0 from no digits at all; without it each extra separator would
        // add bone 0.
        if (inNumber && value <= kLastBone)
            boneIndices.push_back(static_cast<uint16_t>(value));
        inNumber = false;
        value = 0;
        if (*c == '\0')
            break;
    }
}

void EmitterData::ReadShape() {
    // Cleared before anything can fail, so a failed read leaves no points and no jitter.
    shapePoints.clear();
    shapeJitter = {0.0f, 0.0f};
    // An empty file name skips the manager and takes the same error path as a track that could not
    // be had.
    TrackData* track = trkShapeFile[0] != '\0' ? TrackDataMgr::Instance().GetTrackData(trkShapeFile) : nullptr;
    if (track == nullptr || track->nodes.empty()) {
        common::LogError("emitter data create trk file failed");
        if (track != nullptr)
            TrackDataMgr::Instance().ReleaseTrackData(track);
        return;
    }
    std::vector<Vector2> polygon;
    // Only the first node's keys form the outline, one corner per key time, from x and y; z is not
    // used.
    const TransformKeyBlock& keys = track->nodes[0];
    for (uint16_t i = 0; i < track->keyTimes.count; ++i) {
        const Vector3 position = keys.GetPositionKey(i);
        polygon.push_back({position.x, position.y});
    }
    // The keys refer into the track, so it is given back only after the last position has been
    // copied.
    TrackDataMgr::Instance().ReleaseTrackData(track);
    // The result needs no check: on failure BuildPoints logs the cause and leaves the points empty
    // and the jitter zero.
    EmitterShape::BuildPoints(polygon, trkShapeSample, shapePoints, &shapeJitter);
}

// Vectors count by their elements in use, not by their capacity.
uint32_t EmitterData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<EmitterData, SfxBaseData>() +
           CurveKeyBytes(rotDegreeSpeed, emissionRadius, gravity, minSpriteVelocity, maxSpriteVelocity,
                         emissionDirDegree) +
           static_cast<uint32_t>(shapePoints.size() * sizeof(Vector2) + boneIndices.size() * sizeof(uint16_t));
}

}  // namespace zubo::world
