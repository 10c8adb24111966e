/*
 * Fills the descriptions of the control effects from their XML nodes and adds up the memory they
 * take. A Read runs its base class's Read first on the same node, then takes its own attributes,
 * and last most of its curves and shader components. An absent attribute gets the default passed
 * with the call, while an absent curve gets a key only where a fallback is written out. GetMemSize
 * adds to the base size the class's own fields and what its curves, components or strings hold
 * beyond them, so a new field of that sort must be added to both methods.
 */
#include "engine/world/sfx/sfx_control_data.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/sfx/sfx_read_helpers.h"

namespace zubo::world {
namespace {

// The attribute is read as a signed 32-bit number and only its low eight bits are kept: 3 stays 3,
// 256 becomes 0 and -1 becomes 255.
uint8_t ReadTransparentMode(utils::IXmlDoc& node) {
    int32_t mode = 0;
    node.GetAttrInt("", "TransparentMode", &mode, 0);
    return static_cast<uint8_t>(mode);
}

// Gives a missing or unreadable curve a single key at 0, so that the light starts from a known
// colour instead of a curve without keys.
void ReadColorCurveOr(utils::IXmlDoc& node, const char* element, uint32_t fallback, math3d::ColorCurve& curve) {
    if (!ReadColorCurveElement(node, element, curve))
        curve.AddKey(0.0f, fallback);
}

// A technique name that does not fit the field is refused whole: cut, it could name another technique.
void ReadDecalTech(utils::IXmlDoc& node, const char* effect, char* out, size_t size) {
    std::string text;
    node.GetAttrString("", "DecalTech", &text, "");
    // Emptied before the length check, so that a refused name leaves an empty string and not what
    // the field held before.
    out[0] = '\0';
    // Equality is refused too because the terminator needs a byte: with a field of 256, a name of
    // 255 characters fits and one of 256 does not.
    if (text.size() >= size) {
        common::LogError("sfx %s: the DecalTech name is longer than %d characters, no technique is switched", effect,
                         static_cast<int32_t>(size - 1));
        return;
    }
    // The extra byte is the terminator; a name of 255 characters fills a field of 256 exactly.
    std::memcpy(out, text.c_str(), text.size() + 1);
}

}  // namespace

void MtlCtrlFxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    node.GetAttrBool("", "EnableModelCtrl", &enableModelCtrl, true);
    node.GetAttrBool("", "EnableGlowCtrl", &enableGlowCtrl, false);
    node.GetAttrBool("", "EnableHaloCtrl", &enableHaloCtrl, false);
    node.GetAttrBool("", "SwitchEffect", &switchEffect, false);
    // The inherited name goes along only for the error message, to tell which effect lost its
    // technique.
    ReadDecalTech(node, name, decalTech, sizeof decalTech);
    node.GetAttrBool("", "UseSrcColor", &useSrcColor, false);
    transparentMode = ReadTransparentMode(node);
    node.GetAttrBool("", "AffectChildSfx", &affectChildSfx, true);
    // Unlike the light's colours, these four curves get no fallback key, and the results of the
    // reads are ignored: an element that is absent adds nothing.
    ReadColorCurveElement(node, "ColorFrame", color);
    ReadColorCurveElement(node, "HaloColorFrame", haloColor);
    ReadColorCurveElement(node, "GlowColorFrame", glowColor);
    ReadFloatCurveElement(node, "GlownessFrame", glowness);
}

uint32_t MtlCtrlFxData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<MtlCtrlFxData, SfxBaseData>() +
           CurveKeyBytes(color, haloColor, glowColor, glowness);
}

void ShaderCtrlFxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    transparentMode = ReadTransparentMode(node);
    node.GetAttrBool("", "IsParamRestore", &isParamRestore, true);
    node.GetAttrUInt("", "PostProcessKind", &postProcessKind, 0);
    node.GetAttrBool("", "PostProcessActiveCtrl", &postProcessActiveCtrl, true);
    node.GetAttrBool("", "PostProcessAffectChild", &postProcessAffectChild, false);
    node.GetAttrBool("", "AlphaAffectSubsfx", &alphaAffectSubsfx, false);
    node.GetAttrUInt("", "PostProcessEnable", &postProcessEnable, 0);
    ReadDecalTech(node, name, decalTech, sizeof decalTech);
    ReadEffectComponent(node, "ShaderComponent", shader);
    ReadEffectComponent(node, "ModelPostProcessComponent", modelPostProcess);
    node.GetAttrFloat("", "SmoothShutdownTime", &smoothShutdownTime, 0.0f);
    // Must follow the read of SmoothShutdownTime. Its default of 0 skips both smooth components,
    // as does a negative time, and they then stay as constructed.
    if (smoothShutdownTime > 0.0f) {
        ReadEffectComponent(node, "ShaderSmoothComponent", shaderSmooth);
        ReadEffectComponent(node, "PostProcessSmoothComponent", postProcessSmooth);
    }
}

uint32_t ShaderCtrlFxData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<ShaderCtrlFxData, SfxBaseData>() + shader.GetMemSize() +
           modelPostProcess.GetMemSize() + shaderSmooth.GetMemSize() + postProcessSmooth.GetMemSize();
}

void LightingFxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    // These fallbacks give a light without curves a grey colour, no ambient and no specular part,
    // and a range of 200. Intensity and ShadowAlpha further down have no such fallback.
    ReadColorCurveOr(node, "LightColor", 0xFF888888u, lightColor);
    ReadColorCurveOr(node, "LightAmbient", 0x00000000u, lightAmbient);
    ReadColorCurveOr(node, "LightSpecular", 0x00000000u, lightSpecular);
    if (!ReadFloatCurveElement(node, "LightRange", lightRange))
        lightRange.AddKey(0.0f, 200.0f);
    node.GetAttrFloat("", "Att0", &attenuation.x, 1.0f);
    node.GetAttrFloat("", "Att1", &attenuation.y, 0.02f);
    node.GetAttrFloat("", "Att2", &attenuation.z, 0.0f);
    // Reads into the same vector as Att0 to Att2 and so has to come after them: a value stored
    // here replaces theirs, and in the other order their defaults would overwrite it.
    ReadVector3(node, "Attenuation", attenuation);
    node.GetAttrFloat("", "CutoffPower", &cutoffPower, 1.0f);
    node.GetAttrFloat("", "ShadowBias", &shadowBias, 0.0f);
    node.GetAttrFloat("", "ShadowDepthBias", &shadowDepthBias, 0.1f);
    node.GetAttrUInt("", "Priority", &priority, 0);
    ReadFloatCurveElement(node, "Intensity", intensity);
    ReadFloatCurveElement(node, "ShadowAlpha", shadowAlpha);
}

uint32_t LightingFxData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<LightingFxData, SfxBaseData>() +
           CurveKeyBytes(lightColor, lightAmbient, lightSpecular, lightRange, intensity, shadowAlpha);
}

void PostProcessFxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    node.GetAttrString("", "PostProcessName", postProcessName, sizeof postProcessName, "");
    ReadEffectComponent(node, "ShaderComponent", shader);
}

uint32_t PostProcessFxData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<PostProcessFxData, SfxBaseData>() + shader.GetMemSize();
}

void ParticleForceBaseData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    node.GetAttrString("", "AffectEmitters", &affectEmitters, "");
    // A longer list is cut here, not refused as a technique name is: of 3000 characters the first
    // 2047 stay.
    if (affectEmitters.size() > kAffectEmittersLimit)
        affectEmitters.resize(kAffectEmittersLimit);
    node.GetAttrUInt("", "AffectRangeType", &affectRangeType, 0);
    node.GetAttrFloat("", "AffectRange", &affectRange, 1000.0f);
}

void ParticleForceMagnetData::Read(utils::IXmlDoc& node) {
    ParticleForceBaseData::Read(node);
    ReadFloatCurveElement(node, "StrengthFrame", strength);
}

uint32_t ParticleForceMagnetData::GetMemSize() const {
    // Starts from SfxBaseData because ParticleForceBaseData has no GetMemSize of its own; naming
    // SfxBaseData in OwnSize as well brings in the fields of the class between. The string counts
    // by capacity, since cutting a long list normally leaves its buffer at the old size.
    return SfxBaseData::GetMemSize() + OwnSize<ParticleForceMagnetData, SfxBaseData>() +
           static_cast<uint32_t>(affectEmitters.capacity()) + CurveKeyBytes(strength);
}

void ParticleForceVortexData::Read(utils::IXmlDoc& node) {
    ParticleForceBaseData::Read(node);
    ReadFloatCurveElement(node, "VortexForce", vortexForce);
    ReadFloatCurveElement(node, "RadialForce", radialForce);
}

uint32_t ParticleForceVortexData::GetMemSize() const {
    // Counted as for the magnet, with two curves in place of one.
    return SfxBaseData::GetMemSize() + OwnSize<ParticleForceVortexData, SfxBaseData>() +
           static_cast<uint32_t>(affectEmitters.capacity()) + CurveKeyBytes(vortexForce, radialForce);
}

}  // namespace zubo::world
