/*
 * Turns the track attributes of an effect node into a typed description and then into a running
 * motion track. A numeric track type drives each step: it names the element, picks the description
 * class whose Read fills the fields, and picks the motion track that is initialised from that
 * description. The name and motion track lookups share one table, while the description classes
 * are chosen by a switch, so a new type has to be added to both.
 */
#include "engine/world/sfx/sfx_track_data.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/sfx/sfx_read_helpers.h"
#include "engine/world/sfx/track_math.h"
#include "engine/world/sfx/track_base.h"
#include "engine/world/sfx/track_factory.h"

namespace zubo::world {
namespace {

// The row's position is the track type itself, so the rows must keep the order of
// SfxTrackBaseData::Type; inserting one in the middle would shift the types after it.
struct TrackTypeRow {
    const char* element;
    uint32_t motionTrack;
};

// By "TrackType"; a motion track of 0 makes none.
constexpr TrackTypeRow kTrackTypes[] = {
    {"TrackFixPoint", TrackBase::kDirection},
    {"TrackLine", TrackBase::kLine},
    {"TrackCircle", TrackBase::kCircle},
    {"TrackRotate", TrackBase::kRotate},
    {"TrackScale", TrackBase::kScale},
    {"TrackSampled", TrackBase::kSampled},
    {"TrackFlyInBox", 0},
    {"TrackEllipse", TrackBase::kEllipse},
};

}  // namespace

void SfxTrackDirectionData::Read(utils::IXmlDoc& node) {
    // The array holds the roll in degrees, as the attribute does, so the stored radians are
    // converted back here and forth again at the end.
    float values[4] = {forward.x, forward.y, forward.z, roll / math3d::kDegreesToRadians};
    int count = 0;
    uint32_t found = 0;
    // Three floats are enough in a binary document, as the roll is optional; with fewer, the text
    // form below is read instead.
    if (node.IsBinary() && node.GetAttrFloatArray("", "Forward", values, 4, &found) && found >= 3) {
        count = static_cast<int>(found);
    } else {
        char text[kForwardField];
        node.GetAttrString("", "Forward", text, sizeof text, "0.0,0.0,1.0,0.0");
        int commas = 0;
        for (const char* c = text; *c != '\0'; ++c)
            commas += *c == ',' ? 1 : 0;
        // The commas tell whether a roll was written: "0,0,1" has two, so three numbers are
        // scanned and the roll becomes 0, while "0,0,1,90" has three and gives a roll of about
        // 1.571 radians.
        count = commas >= 3 ? 4 : 3;
        if (count == 4)
            std::sscanf(text, "%f,%f,%f,%f", &values[0], &values[1], &values[2], &values[3]);
        else
            std::sscanf(text, "%f,%f,%f", &values[0], &values[1], &values[2]);
    }
    forward = {values[0], values[1], values[2]};
    roll = count == 4 ? values[3] * math3d::kDegreesToRadians : 0.0f;
}

void SfxTrackLineData::Read(utils::IXmlDoc& node) {
    ReadVector3(node, "StartPos", startPos);
    ReadVector3(node, "EndPos", endPos);
    node.GetAttrFloat("", "TimeLen", &timeLen, 0.0f);
    node.GetAttrUInt("", "CycleType", &cycleType, kPingPong);
    node.GetAttrBool("", "RotByTan", &rotByTan, false);
}

void SfxTrackCircleData::Read(utils::IXmlDoc& node) {
    ReadVector3(node, "AxesDir", axesDir);
    node.GetAttrFloat("", "TimeLen", &timeLen, 0.0f);
    node.GetAttrFloat("", "StartAngle", &startAngle, 0.0f);
    node.GetAttrFloat("", "EndAngle", &endAngle, 360.0f);
    node.GetAttrUInt("", "CycleType", &cycleType, kLoop);
    ReadFloatCurveOrAttribute(node, "RadiusFrame", "Radius", 1.0f, radius);
}

void SfxTrackEllipseData::Read(utils::IXmlDoc& node) {
    SfxTrackCircleData::Read(node);
    // The second radius has a curve element of its own but shares the "Radius" attribute with the
    // first one.
    ReadFloatCurveOrAttribute(node, "YAxis_RadiusFrame", "Radius", 1.0f, secondRadius);
}

void SfxTrackRotateData::Read(utils::IXmlDoc& node) {
    node.GetAttrFloat("", "TimeLen", &timeLen, 0.0f);
    node.GetAttrUInt("", "CycleType", &cycleType, kLoop);
    // Without a positive length the axis and angles are not read at all, so a new description
    // keeps the Y axis and 0 to 360 degrees.
    if (timeLen > 0.0f) {
        ReadVector3(node, "AxesDir", axesDir);
        node.GetAttrFloat("", "StartAngle", &startAngle, 0.0f);
        node.GetAttrFloat("", "EndAngle", &endAngle, 360.0f);
    }
}

void SfxTrackScaleData::Read(utils::IXmlDoc& node) {
    node.GetAttrFloat("", "TimeLen", &timeLen, 0.0f);
    node.GetAttrInt("", "CycleType", &cycleType, kPingPong);
    node.GetAttrBool("", "YZCopyFromX", &yzCopyFromX, false);
    ReadFloatCurveElement(node, "XScale", xScale);
    // XScale has to be read before this point, since the copies take its keys as they are now; any
    // YScale or ZScale in the node is then ignored.
    if (yzCopyFromX) {
        yScale = xScale;
        zScale = xScale;
    } else {
        ReadFloatCurveElement(node, "YScale", yScale);
        ReadFloatCurveElement(node, "ZScale", zScale);
    }
}

void SfxTrackSampleData::Read(utils::IXmlDoc& node) {
    std::string named;
    node.GetAttrString("", "TrackSampledName", &named, "");
    // A name cut to the field would name another file.
    if (named.size() >= sizeof trackSampledName) {
        common::LogError("TrackSampledName of %zu characters is longer than %zu", named.size(),
                         sizeof trackSampledName - 1);
        named.clear();
    }
    // The extra byte is the terminator. The check above keeps the copy within the field: 259
    // characters fill all 260 bytes, and a refused name copies just the terminator.
    std::memcpy(trackSampledName, named.c_str(), named.size() + 1);
    node.GetAttrFloat("", "TimeLen", &timeLen, 1.0f);
    ReadVector3(node, "trkTranslation", translation);
    ReadVector3(node, "trkRotate", rotate);
    ReadVector3(node, "trkScale", scale);
    bool loop = true;
    node.GetAttrBool("", "trkLoop", &loop, true);
    // "trkLoop" only chooses the default here, so a "CycleType" written in the node wins over it.
    node.GetAttrUInt("", "CycleType", &cycleType, loop ? kLoop : kOnce);
}

const char* TrackElementName(uint32_t trackType) {
    return trackType < std::size(kTrackTypes) ? kTrackTypes[trackType].element : nullptr;
}

// The caller owns the new object and may delete it through the base pointer, as the base
// destructor is virtual. Its fields hold their defaults until Read is called.
SfxTrackBaseData* CreateTrackDescription(uint32_t trackType) {
    switch (trackType) {
        case SfxTrackBaseData::kFixPoint:
            return new SfxTrackDirectionData;
        case SfxTrackBaseData::kLine:
            return new SfxTrackLineData;
        case SfxTrackBaseData::kCircle:
            return new SfxTrackCircleData;
        case SfxTrackBaseData::kRotate:
            return new SfxTrackRotateData;
        case SfxTrackBaseData::kScale:
            return new SfxTrackScaleData;
        case SfxTrackBaseData::kSampled:
            return new SfxTrackSampleData;
        case SfxTrackBaseData::kEllipse:
            return new SfxTrackEllipseData;
        // Type 6 ends here too, although it has an element name in the table.
        default:
            return nullptr;
    }
}

TrackBase* CreateEffectTrack(uint32_t trackType, const SfxTrackBaseData& description) {
    // The range test must come first because it guards the table index after it.
    if (trackType >= std::size(kTrackTypes) || kTrackTypes[trackType].motionTrack == 0)
        return nullptr;
    TrackBase* track = TrackFactory::Instance().CreateTrackWithParams(nullptr, kTrackTypes[trackType].motionTrack);
    if (track != nullptr && !track->InitFromSfxData(description, 1)) {
        // The reference that came with the creation would otherwise go to the caller, so a refused
        // track has to drop it here.
        track->Release();
        return nullptr;
    }
    return track;
}

}  // namespace zubo::world
