/*
 * Fills the description of a sprite or decal effect from its document node and reports the memory
 * it takes. Read starts with the base class's attributes and then goes through its own; a few
 * later ones depend on earlier ones, so their order matters.
 */
#include "engine/world/sfx/sprite_fx_data.h"

#include "engine/utils/i_xml_doc.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_read_helpers.h"

namespace zubo::world {

void SpriteFxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    node.GetAttrInt("", "DirType", &dirType, 0);
    ReadVector3(node, "Direction", direction);
    node.GetAttrFloat("", "DirectionRotate", &directionRotate, 0.0f);
    node.GetAttrFloat("", "Radius", &radius, 0.0f);
    node.GetAttrInt("", "BlendMode", &blendMode, 1);
    node.GetAttrBool("", "EnableZBuffer", &enableZBuffer, true);
    node.GetAttrBool("", "SoftSprite", &softSprite, false);
    node.GetAttrString("", "Texture", texture, sizeof texture, "");
    // Rewrites the path within the same field, so it has to follow the read of "Texture".
    SfxDataMgr::Instance().ReplaceTexturePath(texture, sizeof texture);
    node.GetAttrFloat("", "RoundRadius", &roundRadius, 0.0f);
    roundRadius = -roundRadius;
    node.GetAttrInt("", "SprWorkMode", &sprWorkMode, 0);
    node.GetAttrFloat("", "SprSpeedRate", &sprSpeedRate, 1.0f);
    node.GetAttrBool("", "RandomStartSpr", &randomStartSpr, false);
    node.GetAttrBool("", "IsSprBlend", &isSprBlend, false);
    node.GetAttrFloat("", "TextureClockRotate", &textureClockRotate, 0.0f);
    node.GetAttrBool("", "TextureFlip", &textureFlip, false);
    node.GetAttrBool("", "IsDecal", &isDecal, false);
    node.GetAttrFloat("", "DecalYMax", &decalYMax, 20.0f);
    node.GetAttrBool("", "IsFacingCaster", &isFacingCaster, false);
    node.GetAttrString("", "DecalTech", decalTech, sizeof decalTech, "");
    node.GetAttrString("", "DecalColorName", decalColorName, sizeof decalColorName, "");
    // For a decal this value becomes the default of "RandomOrig" below, so an explicit
    // "RandomOrig" still wins; other sprites default to false.
    bool randomOrigRotate = false;
    if (isDecal)
        node.GetAttrBool("", "RandomOrigRotate", &randomOrigRotate, false);
    node.GetAttrBool("", "RandomOrig", &randomOrig, randomOrigRotate);
    node.GetAttrFloat("", "SmoothStartTime", &smoothStartTime, 0.0f);
    node.GetAttrFloat("", "SmoothStopTime", &smoothStopTime, 0.0f);
    node.GetAttrFloat("", "TextureRatio", &textureRatio, -1.0f);
    if (!ReadColorCurveElement(node, "ColorFrame", color)) {
        // White at both ends of the 0 to 1 span gives the sprite a constant colour when the node
        // has no curve. The two fade curves get no such keys and may stay empty.
        color.AddKey(0.0f, 0xFFFFFFFFu);
        color.AddKey(1.0f, 0xFFFFFFFFu);
    }
    ReadColorCurveElement(node, "SmoothStartFrame", smoothStart);
    ReadColorCurveElement(node, "SmoothStopFrame", smoothStop);
    // Relies on "DecalTech" having been read above.
    if (decalTech[0] == '\0')
        ReadTextureTrimInfo(node, trim);
    ReadEffectComponent(node, "ShaderComponent", shader);
}

// Adds the memory held by the curves, trim and shader to the size of the objects themselves; a new
// member that holds memory of its own needs a term here.
uint32_t SpriteFxData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<SpriteFxData, SfxBaseData>() +
           CurveKeyBytes(color, smoothStart, smoothStop) + trim.GetMemSize() + shader.GetMemSize();
}

}  // namespace zubo::world
