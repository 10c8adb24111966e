/*
 * Fills two kinds of trail description from the attributes and named elements of one XML node, and
 * sums the memory they take. Each Read runs the shared base Read first and then looks up its own
 * fields by name. The children are not read here: ReadNode of the base appends them after Read
 * returns. The size sums therefore cover a whole subtree once ReadNode is done.
 */
#include "engine/world/sfx/polytube_fx_data.h"

#include "engine/utils/i_xml_doc.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_read_helpers.h"

namespace zubo::world {

// The fallback given with each attribute equals the field's initializer in the header, so a
// description read from a bare node matches a freshly built one. Change both together.
void PolytubeFxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    node.GetAttrString("", "Texture", texture, sizeof texture, "");
    // Works in place on the buffer that the line before has filled. Run earlier, its result would
    // be overwritten by the attribute read.
    SfxDataMgr::Instance().ReplaceTexturePath(texture, sizeof texture);
    node.GetAttrFloat("", "TrailWidth", &trailWidth, 1.0f);
    node.GetAttrFloat("", "TrailLength", &trailLength, 60.0f);
    node.GetAttrFloat("", "SectionLifespan", &sectionLifespan, 2.0f);
    // The double "l" is part of the attribute name looked up here, while PolytubeExFxData looks up
    // "Alignment". Respelling either string would leave documents that use it with the fallback 0.
    node.GetAttrUInt("", "Allignment", &allignment, 0);
    node.GetAttrUInt("", "TexStyle", &texStyle, 0);
    node.GetAttrInt("", "BlendMode", &blendMode, 0);
    node.GetAttrUInt("", "ColorStyle", &colorStyle, 1);
    // Without the attribute the value is 4294967295, the largest uint32_t, which stays distinct
    // from an explicit 0 or 1.
    node.GetAttrUInt("", "AlphaStyle", &alphaStyle, 0xFFFFFFFF);
    node.GetAttrUInt("", "ParentLevel", &parentLevel, 0);
    node.GetAttrFloat("", "NodeLen", &nodeLen, 0.0f);
    node.GetAttrUInt("", "TextureClockRotate", &textureClockRotate, 0);
    node.GetAttrString("", "DecalTech", decalTech, sizeof decalTech, "");
    node.GetAttrString("", "EffectColorName", effectColorName, sizeof effectColorName, "");
    node.GetAttrUInt("", "MidIntrpSum", &midIntrpSum, 0);
    node.GetAttrFloat("", "EarlierTime", &earlierTime, 0.0f);
    node.GetAttrFloat("", "ShakeLife", &shakeLife, 1.5f);
    node.GetAttrFloat("", "ShakeFreq", &shakeFreq, 3.0f);
    node.GetAttrFloat("", "SprSpeedRate", &sprSpeedRate, 1.0f);
    node.GetAttrBool("", "IsSprBlend", &isSprBlend, false);
    node.GetAttrBool("", "TextureFlip", &textureFlip, false);
    ReadVector3(node, "WindStrength", windStrength);
    node.GetAttrFloat("", "FirstFrameDisplayScale", &firstFrameDisplayScale, 0.0f);
    ReadColorCurveElement(node, "ColorFrame", color);
    ReadFloatCurveElement(node, "DistFrame", dist);
    ReadFloatCurveElement(node, "PolyTubeWidthScale", widthScale);
}

uint32_t PolytubeFxData::GetMemSize() const {
    // The base call is qualified, so it runs the shared sum over node and children instead of this
    // override again. OwnSize adds what this class has beyond the base, which makes
    // sizeof(PolytubeFxData) for a childless node. With 3 color keys, 2 dist keys and no
    // widthScale keys, the curves add 5 * 8 = 40 bytes. A new curve field has to be listed here
    // too.
    return SfxBaseData::GetMemSize() + OwnSize<PolytubeFxData, SfxBaseData>() + CurveKeyBytes(color, dist, widthScale);
}

void PolytubeExFxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    node.GetAttrUInt("", "ParentLevel", &parentLevel, 0);
    node.GetAttrFloat("", "SectionLifespan", &sectionLifespan, 2.0f);
    node.GetAttrFloat("", "SectionMaxLen", &sectionMaxLen, 2.0f);
    node.GetAttrFloat("", "Width", &width, 1.0f);
    node.GetAttrUInt("", "Alignment", &alignment, 0);
    node.GetAttrUInt("", "TextureClockRotate", &textureClockRotate, 0);
    node.GetAttrBool("", "TextureFlip", &textureFlip, false);
    node.GetAttrUInt("", "TexStyle", &texStyle, 0);
    node.GetAttrFloat("", "SprSpeedRate", &sprSpeedRate, 1.0f);
    node.GetAttrFloat("", "InertiaInit", &inertiaInit, 0.0f);
    node.GetAttrFloat("", "SpeedFalloff", &speedFalloff, 0.0f);
    node.GetAttrFloat("", "Centrifuge", &centrifuge, 0.0f);
    ReadVector3(node, "WindStrength", windStrength);
    node.GetAttrUInt("", "ColorStyle", &colorStyle, 1);
    node.GetAttrUInt("", "AlphaStyle", &alphaStyle, 0xFFFFFFFF);
    ReadColorCurveElement(node, "ColorFrame", color);
    node.GetAttrFloat("", "ShakeFreq", &shakeFreq, 3.0f);
    ReadFloatCurveElement(node, "DistFrame", dist);
    node.GetAttrFloat("", "LenUvScale", &lenUvScale, 0.1f);
    node.GetAttrInt("", "BlendMode", &blendMode, 0);
    node.GetAttrString("", "Texture", texture, sizeof texture, "");
    // As in PolytubeFxData, the replacement has to follow the read of "Texture"; the other
    // attributes here do not depend on one another's order.
    SfxDataMgr::Instance().ReplaceTexturePath(texture, sizeof texture);
    node.GetAttrString("", "DecalTech", decalTech, sizeof decalTech, "");
    node.GetAttrString("", "EffectColorName", effectColorName, sizeof effectColorName, "");
}

// Same sum as for PolytubeFxData, with two curves: 4 color keys and 1 dist key add 40 bytes.
uint32_t PolytubeExFxData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<PolytubeExFxData, SfxBaseData>() + CurveKeyBytes(color, dist);
}

}  // namespace zubo::world
