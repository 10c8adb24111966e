/*
 * Carries out the light behaviour that goes beyond storing a value, chiefly the life of the shadow
 * maps. Point and directional lights turn shadows on through SwitchShadow, which asks the
 * installed manager for a low-precision map; a directional light can then add a high-precision
 * one. The low map's enabled flag selects between the two when GetShadowMap is called. Install the
 * manager before turning shadows on, because without one no map is made.
 */
#include "engine/render/light_base.h"

#include "engine/render/i_shadow_map.h"
#include "engine/render/light_pool.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr float kPointRange = 10000.0f;
constexpr float kPointLinearAttenuation = 0.001f;
constexpr float kSpotInnerCone = 0.7853982f;
constexpr float kSpotOuterCone = 1.0471976f;
constexpr uint32_t kDirectionMapKind = 0;
constexpr uint32_t kPointMapKind = 1;
constexpr int32_t kHighPrecisionLevel = 2;

// Returns a reference to the static pointer itself, so the getter and the setter below share one
// slot. It stays null until a manager is set, and the manager is not owned here.
IShadowMapMgr*& InstalledShadowMapMgr() {
    static IShadowMapMgr* manager = nullptr;
    return manager;
}

// Takes the pointer by reference to null it after the release, so a second call does nothing and
// gives back no reference twice.
void ReleaseMap(IShadowMap*& map) {
    if (map != nullptr) {
        map->Release();
        map = nullptr;
    }
}

}  // namespace

IShadowMapMgr* GetShadowMapMgr() { return InstalledShadowMapMgr(); }

void SetShadowMapMgr(IShadowMapMgr* manager) { InstalledShadowMapMgr() = manager; }

LightBase::~LightBase() {
    ReleaseMap(highShadowMap);
    ReleaseMap(lowShadowMap);
}

void LightBase::Release() { LightPool::Instance().DestroyLight(this); }

void LightBase::SetAttenuation(float constant, float linear, float quadratic) {
    attenuation = {constant, linear, quadratic};
}

void LightBase::GetAttenuation(float* constant, float* linear, float* quadratic) {
    *constant = attenuation[0];
    *linear = attenuation[1];
    *quadratic = attenuation[2];
}

IShadowMap* LightBase::GetShadowMap() {
    if (lowShadowMap == nullptr) {
        return nullptr;
    }
    // With the low map disabled the answer is the high map, which may be null.
    return lowShadowMap->IsEnabled() ? lowShadowMap : highShadowMap;
}

void LightBase::SetShadowQuality(int32_t quality) {
    // -1 is ignored, so a quality once set cannot go back to unset. An equal value returns early
    // and spares the maps a needless Create.
    if (quality == -1 || quality == shadowQuality) {
        return;
    }
    shadowQuality = quality;
    if (lowShadowMap != nullptr) {
        lowShadowMap->Create();
    }
    // Going from 0 to 1 runs Create on both maps; going from 1 to 2 runs it on the low map only.
    if (highShadowMap != nullptr && quality < kHighPrecisionLevel) {
        highShadowMap->Create();
    }
}

void LightBase::SetShadowCasterInfo(float center, float radius, bool flag) {
    shadowCasterCenter = center;
    shadowCasterRadius = radius;
    shadowCasterFlag = flag;
}

void LightBase::GetShadowCasterInfo(float* center, float* radius, bool* flag) {
    *center = shadowCasterCenter;
    *radius = shadowCasterRadius;
    *flag = shadowCasterFlag;
}

const LightVec4& LightBase::GetPointLightRef() {
    // Static, so the returned reference stays valid after the call.
    static const LightVec4 kZero{};
    return kZero;
}

void LightBase::SwitchShadow(bool on, uint32_t mapKind) {
    castShadow = on;
    if (!on) {
        // castShadow is set even when no manager is installed; a later call with true tries again,
        // since the low map is still null.
        ReleaseMap(lowShadowMap);
    } else if (lowShadowMap == nullptr && GetShadowMapMgr() != nullptr) {
        lowShadowMap = GetShadowMapMgr()->CreateShadowMap(mapKind, this);
    }
}

LightPoint::LightPoint() {
    range = kPointRange;
    attenuation[1] = kPointLinearAttenuation;
}

bool LightPoint::EnableShadow(bool on) {
    SwitchShadow(on, kPointMapKind);
    return true;
}

LightSpot::LightSpot() {
    range = kPointRange;
    attenuation[1] = kPointLinearAttenuation;
    innerConeAngle = kSpotInnerCone;
    outerConeAngle = kSpotOuterCone;
}

bool LightDir::EnableShadow(bool on) {
    SwitchShadow(on, kDirectionMapKind);
    return true;
}

// False means the request was refused. True does not promise a high map: with no manager, or when
// creation gives null, the low map stays in use.
bool LightDir::EnableHighPrecisionShadow(bool on) {
    if (!castShadow) {
        common::LogError("High precision shadow map rely on low precision shadow map.");
        return false;
    }
    // -1 means no quality was set; only the high levels already give a precise map.
    if (shadowQuality >= kHighPrecisionLevel) {
        common::LogWarning("Use high precision shadow map already.");
        return false;
    }
    if (!on && highShadowMap != nullptr) {
        // GetShadowMap follows this flag, so leaving the low map disabled would make it return the
        // null high pointer after the release.
        if (lowShadowMap != nullptr) {
            lowShadowMap->SetEnable(true);
        }
        highShadowMap->SetEnable(false);
        ReleaseMap(highShadowMap);
    } else if (on && highShadowMap == nullptr && GetShadowMapMgr() != nullptr) {
        highShadowMap = GetShadowMapMgr()->CreateShadowMap(kDirectionMapKind, this);
        // The low map is disabled only once its replacement exists.
        if (highShadowMap != nullptr) {
            if (lowShadowMap != nullptr) {
                lowShadowMap->SetEnable(false);
            }
            highShadowMap->SetEnable(true);
            highShadowMap->SetSizeLevel(kHighPrecisionLevel);
            highShadowMap->Create();
        }
    }
    return true;
}

}  // namespace zubo::render
