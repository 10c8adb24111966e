/*
 * Loads the XML descriptions of the two leading effects and reports their memory use. Each Read
 * runs its base's Read first, then fills its own fields attribute by attribute; the end point
 * fields shared by both kinds come from LeadingFxBaseData. GetMemSize climbs the same chain, each
 * level adding its own part. The defaults passed here repeat the member initialisers in the
 * header, so the two have to change together.
 */
#include "engine/world/sfx/leading_fx_data.h"

#include "engine/utils/i_xml_doc.h"
#include "engine/world/sfx/sfx_read_helpers.h"

namespace zubo::world {

void LeadingFxBaseData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    ReadVector3(node, "EndPos", endPos);
    node.GetAttrUInt("", "EndPosType", &endPosType, 0);
    // The size passed is that of the whole char array, 256 bytes, so it follows the field if
    // kPathField changes.
    node.GetAttrString("", "EndPosSfx", endPosSfx, sizeof endPosSfx, "");
    node.GetAttrBool("", "EnableZBuffer", &enableZBuffer, false);
    node.GetAttrFloat("", "AlongStartDir", &alongStartDir, 0.0f);
    node.GetAttrFloat("", "AlongEndDir", &alongEndDir, 0.0f);
}

// Adds this level's share to the base's total; both derived kinds call this and add theirs on top.
uint32_t LeadingFxBaseData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<LeadingFxBaseData, SfxBaseData>();
}

void LeadingFxData::Read(utils::IXmlDoc& node) {
    LeadingFxBaseData::Read(node);
    node.GetAttrFloat("", "StartAngle", &startAngle, 0.0f);
    node.GetAttrBool("", "FaceCamera", &faceCamera, false);
    node.GetAttrFloat("", "RotSpeed", &rotSpeed, 0.0f);
    node.GetAttrFloat("", "TwistAngle", &twistAngle, 0.0f);
    node.GetAttrUInt("", "PieceCount", &pieceCount, 1);
    node.GetAttrUInt("", "SegCount", &segCount, 0);
    node.GetAttrFloat("", "Width", &width, 1.0f);
    node.GetAttrFloat("", "TorquePercent", &torquePercent, 0.0f);
    node.GetAttrFloat("", "TorqueInterval", &torqueInterval, 0.0f);
    node.GetAttrFloat("", "UVSpeed", &uvSpeed, 0.0f);
    node.GetAttrString("", "Texture", texture, sizeof texture, "");
    node.GetAttrInt("", "BlendMode", &blendMode, 0);
    node.GetAttrUInt("", "TexStyle", &texStyle, 0);
    node.GetAttrUInt("", "TextureClockRotate", &textureClockRotate, 0);
    node.GetAttrBool("", "SprRandom", &sprRandom, false);
    node.GetAttrFloat("", "SprSpeed", &sprSpeed, 1.0f);
    node.GetAttrFloat("", "RoundRadius", &roundRadius, 0.0f);
    // Flipped once, right after the read: a RoundRadius of 5 is held as -5. Code that uses the
    // field must expect the negated form.
    roundRadius = -roundRadius;
    ReadColorCurveElement(node, "ColorFrame", color);
    ReadFloatCurveElement(node, "LenUvScaleFrame", lenUvScale);
    // Has to come after StartAngle and RotSpeed are read, or their attributes would overwrite the
    // zeros. A ribbon with StartAngle 30 and FaceCamera set ends up with angle 0 and no rotation
    // speed; TwistAngle is kept.
    if (faceCamera) {
        startAngle = 0.0f;
        rotSpeed = 0.0f;
    }
}

uint32_t LeadingFxData::GetMemSize() const {
    // The keys of both curves live in vectors outside the object, so their bytes are added
    // separately.
    return LeadingFxBaseData::GetMemSize() + OwnSize<LeadingFxData, LeadingFxBaseData>() +
           CurveKeyBytes(color, lenUvScale);
}

// Reads some attributes that LeadingFxData also reads, but not always alike: the texture style
// comes from "TextureStyle" rather than "TexStyle", and LenUvScale is one number here where the
// ribbon has a curve.
void LeadingExFxData::Read(utils::IXmlDoc& node) {
    LeadingFxBaseData::Read(node);
    node.GetAttrFloat("", "PloyPerSecond", &ployPerSecond, 1.0f);
    node.GetAttrBool("", "EmitAtBegin", &emitAtBegin, false);
    node.GetAttrBool("", "SmoothShutdown", &smoothShutdown, false);
    node.GetAttrUInt("", "PloyMovement", &ployMovement, 0);
    node.GetAttrString("", "LeadingTrack", leadingTrack, sizeof leadingTrack, "");
    node.GetAttrFloat("", "LeadingStartAngle", &leadingStartAngle, 0.0f);
    node.GetAttrFloat("", "LeadingEndAngle", &leadingEndAngle, 360.0f);
    node.GetAttrFloat("", "NoiseScale", &noiseScale, 0.0f);
    node.GetAttrFloat("", "NoiseDensity", &noiseDensity, 0.0f);
    node.GetAttrFloat("", "PloyLifeStart", &ployLifeStart, 3.0f);
    node.GetAttrFloat("", "PloyLifeEnd", &ployLifeEnd, 3.0f);
    node.GetAttrFloat("", "PloyStartTime", &ployStartTime, 0.0f);
    node.GetAttrFloat("", "PloyEndTime", &ployEndTime, 0.0f);
    node.GetAttrFloat("", "PloyMaxSize", &ployMaxSize, 1.0f);
    node.GetAttrFloat("", "PloyMinSize", &ployMinSize, 1.0f);
    node.GetAttrFloat("", "TrackMaxScale", &trackMaxScale, 1.0f);
    node.GetAttrFloat("", "TrackMinScale", &trackMinScale, 1.0f);
    node.GetAttrUInt("", "TrackMaxRepeat", &trackMaxRepeat, 1);
    node.GetAttrUInt("", "TrackMinRepeat", &trackMinRepeat, 1);
    node.GetAttrFloat("", "PloyMinLength", &ployMinLength, 0.5f);
    node.GetAttrFloat("", "PloyMaxLength", &ployMaxLength, 1.5f);
    node.GetAttrFloat("", "ShakeOffset", &shakeOffset, 0.0f);
    node.GetAttrBool("", "ShakeSmooth", &shakeSmooth, true);
    node.GetAttrUInt("", "PloyCount", &ployCount, 50);
    node.GetAttrString("", "Texture", texture, sizeof texture, "");
    node.GetAttrInt("", "BlendMode", &blendMode, 0);
    node.GetAttrUInt("", "TextureClockRotate", &textureClockRotate, 0);
    node.GetAttrUInt("", "TextureStyle", &textureStyle, 0);
    node.GetAttrFloat("", "LenUvScale", &lenUvScale, 1.0f);
    node.GetAttrUInt("", "ColorType", &colorType, 0);
    ReadColorCurveElement(node, "ColorFrame", color);
}

uint32_t LeadingExFxData::GetMemSize() const {
    // The colour curve is the one member with keys in this kind, as lenUvScale is a plain float. A
    // new curve member would have to be added to the call.
    return LeadingFxBaseData::GetMemSize() + OwnSize<LeadingExFxData, LeadingFxBaseData>() + CurveKeyBytes(color);
}

}  // namespace zubo::world
