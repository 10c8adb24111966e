// The effect technique's light and shadow writers.
#include <algorithm>

#include "engine/material/effect_technique.h"
#include "engine/material/i_draw_host.h"
#include "engine/material/semantic_ids.h"
#include "engine/render/i_light_base.h"

namespace zubo::render {
namespace {

// Writes light and shadow values into the effect's parameters along two paths. One has the host
// pack the light list into records held by the technique and uploads those; the other takes the
// first light of a list together with the host's current shadow light. Both packing writers refill
// the same records, so their contents last only until the next pack.
constexpr uint32_t kRecordBytes = PackedLights::kRecordBytes;

}  // namespace

// Clears the shared records before the host fills them, so a light kind absent from this list is
// not left over from the previous one. When this returns false the callers write nothing.
bool EffectTechnique::PackLights(IDrawHost& drawHost, const LightList& lights, uint32_t count) {
    packedLights.shadowLight = {};
    packedLights.directional = {};
    packedLights.points.clear();
    return drawHost.PackLights(lights, count, &packedLights);
}

// Checks that the effect has the parameter before packing, which spares the host's work for
// effects that do not use it.
void EffectTechnique::SetShadowLightAttr(const LightList& lights, uint32_t count) {
    IDrawHost* host = IDrawHost::Get();
    if (GetSemanticItem(semantic::kShadowLightAttr) != nullptr && host != nullptr && PackLights(*host, lights, count)) {
        WriteSemantic(semantic::kShadowLightAttr, packedLights.shadowLight.data(), kRecordBytes);
    }
}

void EffectTechnique::SetLightArrays(const LightList& lights, uint32_t count) {
    IDrawHost* host = IDrawHost::Get();
    const bool used =
        GetSemanticItem(semantic::kLightNum) != nullptr || GetSemanticItem(semantic::kShadowLightAttr) != nullptr ||
        GetSemanticItem(semantic::kDirLightAttr) != nullptr || GetSemanticItem(semantic::kPointLightAttrs) != nullptr;
    if (!used || host == nullptr) {
        return;
    }
    // The all-ones value marks a limit not yet asked for; the host's answer is kept for later
    // calls.
    if (maxPointLights == ~0U) {
        maxPointLights = host->GetMaxPointLights();
    }
    if (!PackLights(*host, lights, count)) {
        return;
    }
    WriteSemantic(semantic::kShadowLightAttr, packedLights.shadowLight.data(), kRecordBytes);
    WriteSemantic(semantic::kDirLightAttr, packedLights.directional.data(), kRecordBytes);
    // Lights beyond the limit are cut off at the end of the list. With 20 packed points and a
    // limit of 8, the count is 8 and eight records are uploaded.
    const auto lightNum = static_cast<int32_t>(std::min<size_t>(packedLights.points.size(), maxPointLights));
    WriteSemantic(semantic::kLightNum, &lightNum, sizeof lightNum);
    // With no point lights the count of 0 is still written above, but the array keeps its old
    // records, so a shader must go by the count.
    if (lightNum > 0) {
        WriteSemantic(semantic::kPointLightAttrs, packedLights.points.data(), lightNum * kRecordBytes);
    }
}

// Only the first light counts. An empty list or a null first entry returns before the shadow and
// opaque maps are touched as well.
void EffectTechnique::SetLightSemantics(const LightList& lights) {
    IDrawHost* host = IDrawHost::Get();
    if (lights.empty() || lights.front() == nullptr || host == nullptr) {
        return;
    }
    ILightBase& light = *lights.front();
    const uint32_t kind = light.GetType();
    // A spot light passes this test and the next, so it writes both position and direction; a
    // point light writes only the first and a directional light only the second.
    if (kind == kPointLight || kind == kSpotLight) {
        WriteSemantic(semantic::kLightPosition, light.GetPosition().data(), sizeof(LightVec3));
    }
    if (kind == kSpotLight || kind == kDirectionLight) {
        WriteSemantic(semantic::kLightDirection, light.GetDirection().data(), sizeof(LightVec3));
    }
    const ShadowLightValues* shadow = host->GetShadowLight();
    const bool shadowMapUsed = GetSemanticItem(semantic::kShadowMap) != nullptr;
    if (shadow == nullptr) {
        if (shadowMapUsed) {
            // Without a shadow light the white texture replaces any map from an earlier draw,
            // while the shadow matrices and info values are left as they were.
            SetSemanticTexture(semantic::kShadowMap, host->GetWhiteTexture());
        }
    } else {
        if (shadowMapUsed) {
            // The usable flag decides only which texture is bound; the info values below depend on
            // the map's presence alone.
            const bool usable = shadow->shadowMap != nullptr && shadow->usable;
            SetSemanticTexture(semantic::kShadowMap, usable ? shadow->shadowMap : host->GetWhiteTexture());
        }
        WriteSemantic(semantic::kLightViewProj, shadow->viewProjection.data(), semantic::kMatrixBytes);
        WriteSemantic(semantic::kInvLightView, shadow->inverseView.data(), semantic::kMatrixBytes);
        if (shadow->shadowMap != nullptr) {
            const float info[4] = {shadow->direction[0], shadow->direction[1], shadow->direction[2],
                                   shadow->directionValue};
            WriteSemantic(semantic::kShadowInfo, info, sizeof info);
            // A map without a size keeps the previous value rather than reach a shader as infinity.
            if (shadow->mapWidth != 0.0f && shadow->mapHeight != 0.0f) {
                // The first two values are the size of one texel in texture coordinates: a 2048
                // wide map gives 1/2048, about 0.00049.
                const float infoEx[4] = {1.0f / shadow->mapWidth, 1.0f / shadow->mapHeight, shadow->cameraValues[0],
                                         shadow->cameraValues[1]};
                WriteSemantic(semantic::kShadowInfoEx, infoEx, sizeof infoEx);
            }
        }
        const float blend[2] = {shadow->blendAll ? 1.0f : 0.0f, shadow->blendValue};
        WriteSemantic(semantic::kShadowBlendAll, blend, sizeof blend, semantic::kVectorBytes);
    }
    // Without an opaque map the parameter keeps its earlier texture; no default is set.
    if (ITexture* opaque = host->GetScreenOpaqueMap(); opaque != nullptr) {
        if (GetSemanticItem(semantic::kScreenOpaqueMap) != nullptr) {
            SetSemanticTexture(semantic::kScreenOpaqueMap, opaque);
        }
    }
}

}  // namespace zubo::render
