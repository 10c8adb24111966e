/*
 * Loads the descriptions of the particle effects from XML: sprites, models, other effects used as
 * particles, tubes and GPU particles. Four of the classes build on EmitterData, while
 * GpuParticleSfxData sits directly on SfxBaseData; each Read calls its base first and then fills
 * its own fields. Order matters where a field just read decides what follows, as with the texture
 * path, HWRatio, DecalTech and the model name. GetMemSize follows the same chain and adds data
 * kept outside the object, such as curve keys.
 */
#include "engine/world/sfx/particle_fx_data.h"

#include <cstring>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_read_helpers.h"

namespace zubo::world {
namespace {

// The text an attribute gives for a curve held by its Frame element.
constexpr const char* kCurveMarker = "FloatKeyFrame";

}  // namespace

void ParticlePolyFxData::Read(utils::IXmlDoc& node) {
    EmitterData::Read(node);
    node.GetAttrInt("", "TrackCacheType", &trackCacheType, 0);
    node.GetAttrFloat("", "UpdateRadius", &updateRadius, -1.0f);
    node.GetAttrFloat("", "MinRadius", &minRadius, 10.0f);
    node.GetAttrFloat("", "MaxRadius", &maxRadius, 10.0f);
    node.GetAttrInt("", "SprWorkMode", &sprWorkMode, 0);
    node.GetAttrFloat("", "SprSpeedRate", &sprSpeedRate, 1.0f);
    node.GetAttrBool("", "IsSprBlend", &isSprBlend, false);
    node.GetAttrString("", "Texture", texture, sizeof texture, "");
    // Works on the path just read, in the same buffer, so it has to follow the Texture read; the
    // size tells it how much room a replacement has.
    SfxDataMgr::Instance().ReplaceTexturePath(texture, sizeof texture);
    node.GetAttrBool("", "AlongMoveDir", &alongMoveDir, true);
    ReadVector3(node, "ParticleDir", particleDir);
    node.GetAttrFloat("", "TextureClockRotate", &textureClockRotate, 0.0f);
    node.GetAttrBool("", "TextureFlip", &textureFlip, false);
    node.GetAttrInt("", "BlendMode", &blendMode, 1);
    node.GetAttrInt("", "DirType", &dirType, 0);
    node.GetAttrFloat("", "RoundRadius", &roundRadius, 0.0f);
    // The sign is turned once, straight after the read, so a RoundRadius of 3 is held as -3, the
    // same convention as in LeadingFxData.
    roundRadius = -roundRadius;
    node.GetAttrBool("", "SprStartRandom", &sprStartRandom, true);
    node.GetAttrBool("", "DisableBB", &disableBB, false);
    node.GetAttrString("", "DecalTech", decalTech, sizeof decalTech, "");
    node.GetAttrString("", "EffectColorName", effectColorName, sizeof effectColorName, "");
    node.GetAttrBool("", "SoftSprite", &softSprite, false);
    ReadColorCurveElement(node, "ColorFrame", color);
    ReadColorCurveElement(node, "ColorFramePar", particleColor);
    ReadFloatCurveElement(node, "SpriteScaleFrame", spriteScale);
    ReadFloatCurveElement(node, "SpriteHeightFrame", spriteHeight);
    node.GetAttrUInt("", "ScaleStyle", &scaleStyle, 0);
    // Just large enough for the marker, 13 characters and the terminator. The text is needed only
    // for the comparison below; a numeric ratio is read again as a float.
    char ratio[sizeof "FloatKeyFrame"] = {};
    node.GetAttrString("", "HWRatio", ratio, sizeof ratio, "");
    // HWRatio comes in two forms. The marker text sends the reader to the HWRatioFrame element for
    // a full curve; any other text, or none, is taken as a constant.
    if (std::strcmp(ratio, kCurveMarker) == 0) {
        ReadFloatCurveElement(node, "HWRatioFrame", hwRatio);
    } else {
        float value = 1.0f;
        node.GetAttrFloat("", "HWRatio", &value, 1.0f);
        // A constant is stored as a one-key curve, so users can evaluate hwRatio the same way in
        // both cases. With HWRatio "0.5" the curve has the single key 0.5 at time 0, and
        // Curve::Evaluate returns a single key's value for any time.
        hwRatio.AddKey(0.0f, value);
    }
    ReadEffectComponent(node, "ShaderComponent", shader);
    // Trim data is read just for sprites without a decal technique, so DecalTech must already have
    // been read at this point.
    if (decalTech[0] == '\0')
        ReadTextureTrimInfo(node, trim);
}

uint32_t ParticlePolyFxData::GetMemSize() const {
    // The five curves, the shader component and the trim info are each counted on top of the
    // object itself. A new curve member has to be added to this list to show up in the total.
    return EmitterData::GetMemSize() + OwnSize<ParticlePolyFxData, EmitterData>() +
           CurveKeyBytes(color, particleColor, spriteScale, spriteHeight, hwRatio) + shader.GetMemSize() +
           trim.GetMemSize();
}

ParticleModelFxData::~ParticleModelFxData() {
    // Gives back the reference taken in Read; mesh is null when the name was empty or the load
    // failed.
    if (mesh != nullptr)
        mesh->Release();
}

void ParticleModelFxData::Read(utils::IXmlDoc& node) {
    EmitterData::Read(node);
    node.GetAttrString("", "ModelName", modelName, sizeof modelName, "");
    node.GetAttrBool("", "HookAsParticle", &hookAsParticle, false);
    node.GetAttrBool("", "ParticleAnimate", &particleAnimate, false);
    node.GetAttrFloat("", "MinModelSize", &minModelSize, 1.0f);
    node.GetAttrFloat("", "MaxModelSize", &maxModelSize, 1.0f);
    ReadVector3(node, "SpinAxis", spinAxis);
    node.GetAttrBool("", "AlongMoveDir", &alongMoveDir, false);
    ReadFloatCurveElement(node, "AlphaFrame", alpha);
    if (modelName[0] == '\0') {
        common::LogError("Paraticle's ModelName is empty!");
    } else if (mesh == nullptr) {
        // Skipped when a mesh is already held, so a second Read neither takes another reference
        // nor drops the first. A failure is logged and leaves mesh null, while the remaining
        // attributes are still read.
        mesh = MeshDataMgr::Instance().LoadMeshData(modelName, true);
        if (mesh == nullptr)
            common::LogError("Paraticle's mesh file %s is not found!", modelName);
    }
    int32_t mode = 2;
    node.GetAttrInt("", "TransparentMode", &mode, 2);
    // The attribute is an int but the field a single byte, hence the local and the cast. Without
    // the attribute the mode is 2 here, where ModelFxData uses 0.
    transparentMode = static_cast<uint8_t>(mode);
    node.GetAttrBool("", "ShaderCtrlEnable", &shaderCtrlEnable, false);
    ReadEffectComponent(node, "ShaderComponent", shader);
}

uint32_t ParticleModelFxData::GetMemSize() const {
    return EmitterData::GetMemSize() + OwnSize<ParticleModelFxData, EmitterData>() + CurveKeyBytes(alpha) +
           shader.GetMemSize();
}

// Describes particles that are themselves effects. Just the name of that effect is stored in
// sfxName; nothing is loaded at this point.
void ParticleResData::Read(utils::IXmlDoc& node) {
    EmitterData::Read(node);
    node.GetAttrFloat("", "MinScale", &minScale, 1.0f);
    node.GetAttrFloat("", "MaxScale", &maxScale, 1.0f);
    node.GetAttrString("", "SfxName", sfxName, sizeof sfxName, "");
    ReadVector3(node, "SpinAxis", spinAxis);
    node.GetAttrBool("", "AlongMoveDir", &alongMoveDir, false);
}

uint32_t ParticleResData::GetMemSize() const {
    // No curve keys to add: this class reads plain values and a name held inside the object.
    return EmitterData::GetMemSize() + OwnSize<ParticleResData, EmitterData>();
}

// Shares many attribute names with ParticlePolyFxData but not their defaults or types: SprWorkMode
// falls back to 1 instead of 0, and ScaleStyle is read as a signed int.
void ParticlePolyTubeFxData::Read(utils::IXmlDoc& node) {
    EmitterData::Read(node);
    node.GetAttrInt("", "Steps", &steps, 5);
    node.GetAttrFloat("", "StepFrameCount", &stepFrameCount, 0.1667f);
    node.GetAttrFloat("", "MinRadius", &minRadius, 10.0f);
    node.GetAttrFloat("", "MaxRadius", &maxRadius, 10.0f);
    node.GetAttrInt("", "ScaleStyle", &scaleStyle, 0);
    ReadFloatCurveElement(node, "WidthScaleFrame", widthScale);
    node.GetAttrInt("", "DirType", &dirType, 0);
    ReadVector3(node, "PolytubeDir", polytubeDir);
    node.GetAttrInt("", "ColorType", &colorType, 1);
    ReadColorCurveElement(node, "ColorFrame", color);
    // Looked up as "TextClockRotate" and as an int, whereas the sprite description reads
    // "TextureClockRotate" as a float, so the two are not interchangeable in the XML.
    node.GetAttrInt("", "TextClockRotate", &textClockRotate, 0);
    node.GetAttrFloat("", "SprSpeedRate", &sprSpeedRate, 1.0f);
    node.GetAttrInt("", "SprWorkMode", &sprWorkMode, 1);
    node.GetAttrInt("", "BlendMode", &blendMode, 1);
    node.GetAttrString("", "Texture", texture, sizeof texture, "");
    SfxDataMgr::Instance().ReplaceTexturePath(texture, sizeof texture);
    node.GetAttrString("", "DecalTech", decalTech, sizeof decalTech, "");
    node.GetAttrString("", "EffectColorName", effectColorName, sizeof effectColorName, "");
}

uint32_t ParticlePolyTubeFxData::GetMemSize() const {
    // Both curves of the tube are counted; the texture and technique names are char arrays already
    // inside the object.
    return EmitterData::GetMemSize() + OwnSize<ParticlePolyTubeFxData, EmitterData>() +
           CurveKeyBytes(widthScale, color);
}

// Takes its emission settings from its own attributes rather than from EmitterData, so a field
// added to EmitterData does not reach this kind.
void GpuParticleSfxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    node.GetAttrFloat("", "EmissionLifeSpan", &emissionLifeSpan, 4.0f);
    node.GetAttrFloat("", "FPS", &fps, 100.0f);
    node.GetAttrBool("", "OnceEmit", &onceEmit, false);
    node.GetAttrInt("", "EmissionType", &emissionType, 0);
    node.GetAttrFloat("", "Radius", &radius, 100.0f);
    node.GetAttrFloat("", "Height", &height, 100.0f);
    node.GetAttrFloat("", "Thick", &thick, 100.0f);
    node.GetAttrBool("", "Inside", &inside, true);
    node.GetAttrInt("", "TrackActionType", &trackActionType, 0);
    node.GetAttrFloat("", "MinVelocity", &minVelocity, 0.0f);
    node.GetAttrFloat("", "MaxVelocity", &maxVelocity, 10.0f);
    node.GetAttrFloat("", "Acceleration", &acceleration, 0.98f);
    // The attribute is looked up under exactly this spelling, so the text here and in the XML have
    // to agree.
    ReadVector3(node, "AcceleratrionDir", accelerationDir);
    // Reduced to unit length so that the vector gives direction alone and the strength stays in
    // acceleration: 0, 3, 4 becomes 0, 0.6, 0.8.
    accelerationDir.Normalize();
    node.GetAttrFloat("", "VelocityFalloff", &velocityFalloff, 1.0f);
    ReadVector3(node, "MagnetPos", magnetPos);
    node.GetAttrFloat("", "MagnetStrength", &magnetStrength, 0.0f);
    ReadVector3(node, "OrbitorPos", orbitorPos);
    node.GetAttrFloat("", "OrbitorStrength", &orbitorStrength, 0.0f);
    node.GetAttrInt("", "VectorFieldType", &vectorFieldType, 0);
    node.GetAttrFloat("", "VectorFieldStrength", &vectorFieldStrength, 1.0f);
    node.GetAttrFloat("", "VectorFieldSize", &vectorFieldSize, 1.0f);
    node.GetAttrInt("", "RotateType", &rotateType, 0);
    node.GetAttrFloat("", "RotateSpeed", &rotateSpeed, 0.0f);
    node.GetAttrFloat("", "MinSpriteLife", &minSpriteLife, 4.0f);
    node.GetAttrFloat("", "MaxSpriteLife", &maxSpriteLife, 5.0f);
    node.GetAttrInt("", "SpriteShapeType", &spriteShapeType, 0);
    node.GetAttrFloat("", "MinSpriteSize", &minSpriteSize, 0.5f);
    node.GetAttrFloat("", "MaxSpriteSize", &maxSpriteSize, 3.0f);
    node.GetAttrFloat("", "SpriteWidth", &spriteWidth, 1.0f);
    node.GetAttrFloat("", "SpriteHeight", &spriteHeight, 1.0f);
    ReadFloatCurveElement(node, "ScaleFrame", scale);
    node.GetAttrFloat("", "ScreenAlphaDist", &screenAlphaDist, 0.0f);
    node.GetAttrInt("", "BlendMode", &blendMode, 1);
    node.GetAttrString("", "Texture", texture, sizeof texture, "");
    ReadColorCurveElement(node, "ColorFrame", color);
}

uint32_t GpuParticleSfxData::GetMemSize() const {
    // Starts from SfxBaseData, the direct base, in both the call and OwnSize; the two must name
    // the same class or the emitter's or base's share would be counted wrongly.
    return SfxBaseData::GetMemSize() + OwnSize<GpuParticleSfxData, SfxBaseData>() + CurveKeyBytes(scale, color);
}

}  // namespace zubo::world
