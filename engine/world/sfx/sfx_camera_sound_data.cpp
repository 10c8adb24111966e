/*
 * Reads the descriptions of camera shakes, of two kinds of sound and of speed changes, and sums
 * their sizes. The sound kinds share a middle Read, which itself starts with the base Read, so the
 * shared node settings are filled before the specific ones.
 */
#include "engine/world/sfx/sfx_camera_sound_data.h"

#include "engine/utils/i_xml_doc.h"
#include "engine/world/sfx/sfx_read_helpers.h"

namespace zubo::world {

void CameraShakeSfxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    ReadVector3(node, "MoveDirection", moveDirection);
    node.GetAttrUInt("", "MoveSpace", &moveSpace, 0);
    node.GetAttrFloat("", "MoveDuration", &moveDuration, 0.1f);
    node.GetAttrFloat("", "Frequency", &frequency, 1.0f);
    node.GetAttrUInt("", "ShakeType", &shakeType, 1);
    node.GetAttrBool("", "IsAttenuated", &isAttenuated, false);
    ReadVector3(node, "Attenuation", attenuation);
    node.GetAttrUInt("", "AtteType", &atteType, 0);
    // sizeof passes the capacity of the field, which holds as long as trackName is an array and
    // not a pointer.
    node.GetAttrString("", "TrackName", trackName, sizeof trackName, "");
    ReadBoolCurveElement(node, "ActivateFrame", activate);
    ReadFloatCurveElement(node, "DistFrame", dist);
    ReadFloatCurveElement(node, "CustomAtteFrame", customAtte);
    ReadFloatCurveElement(node, "FovScaleFrame", fovScale);
    ReadFloatCurveElement(node, "LockDistFrame", lockDist);
}

// The bool curve counts 8 bytes a key like the float curves. With 2 activate, 3 dist and 1
// fovScale keys, the curves add 6 * 8 = 48 bytes.
uint32_t CameraShakeSfxData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<CameraShakeSfxData, SfxBaseData>() +
           CurveKeyBytes(activate, dist, customAtte, fovScale, lockDist);
}

void SoundBaseFxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    ReadVector3(node, "Velocity", velocity);
    // Passed by address without a size, unlike the fixed character fields, so no capacity is given
    // here.
    node.GetAttrString("", "FileName", &fileName, "");
}

void SoundWavFxData::Read(utils::IXmlDoc& node) {
    SoundBaseFxData::Read(node);
    node.GetAttrFloat("", "Volume", &volume, 0.5f);
    node.GetAttrBool("", "IsStream", &isStream, true);
    node.GetAttrBool("", "IsHDAccelerate", &isHDAccelerate, true);
}

// OwnSize is measured from SfxBaseData, so the difference already includes the fields of
// SoundBaseFxData; adding those separately would count them twice.
uint32_t SoundWavFxData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<SoundWavFxData, SfxBaseData>();
}

void SoundFmodFxData::Read(utils::IXmlDoc& node) {
    SoundBaseFxData::Read(node);
    node.GetAttrString("", "EventName", &eventName, "");
    node.GetAttrFloat("", "MinDis", &minDis, 0.0f);
    node.GetAttrFloat("", "MaxDis", &maxDis, 1000.0f);
    node.GetAttrBool("", "UseFmodSetting", &useFmodSetting, true);
    node.GetAttrBool("", "Overlapping", &overlapping, false);
    // The volume is a curve here, read from an element, where SoundWavFxData takes one number from
    // an attribute. Its keys therefore enter GetMemSize.
    ReadFloatCurveElement(node, "VolumeFrame", volume);
}

uint32_t SoundFmodFxData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<SoundFmodFxData, SfxBaseData>() + CurveKeyBytes(volume);
}

void SpeedFxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    node.GetAttrBool("", "GlobalCtrl", &globalCtrl, true);
    ReadFloatCurveElement(node, "SpeedRateFrame", speedRate);
}

// A childless node with 3 speedRate keys comes to sizeof(SpeedFxData) + 24 bytes.
uint32_t SpeedFxData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<SpeedFxData, SfxBaseData>() + CurveKeyBytes(speedRate);
}

}  // namespace zubo::world
