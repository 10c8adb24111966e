// The effect technique's view, per-frame environment and per-frame override writers.
#include <atomic>
#include <cmath>

#include "engine/device/device_caps.h"
#include "engine/device/device_records.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/effect.h"
#include "engine/material/effect_technique.h"
#include "engine/material/i_draw_host.h"
#include "engine/material/param_table.h"
#include "engine/material/render_effect.h"
#include "engine/material/semantic_ids.h"
#include "engine/render/per_frame_semantic_mgr.h"

namespace zubo::render {
namespace {

// Fills an effect's engine-owned parameters from the current view, the scene context's frame
// values and the registry of per-frame overrides. View values are written on every call with a
// host. The scene's plain values are rewritten only when the frame or the context changes, while
// its textures are set on each call. Overrides find their parameter by name hash and cache it per
// override id, so the cached entries of freed ids are dropped before the live ones are applied.
// The counter here numbers the rewrites of the scene values, and the host is told the number.
std::atomic<uint32_t> paramGeneration{0};

// (w, h, 1/w, 1/h); false for a zero size.
bool SizeVector(float width, float height, float out[4]) {
    // On a zero size the output stays untouched, so a caller that shares one buffer between sizes
    // must skip its write on false. A size of 1920 by 1080 gives roughly (1920, 1080, 0.00052,
    // 0.00093).
    if (width == 0.0f || height == 0.0f) {
        return false;
    }
    out[0] = width;
    out[1] = height;
    out[2] = 1.0f / width;
    out[3] = 1.0f / height;
    return true;
}

// Scales the first three channels only; the fourth passes through, so an intensity does not change
// it.
Vector4Value Scaled(const Vector4Value& color, float scale) {
    return {color[0] * scale, color[1] * scale, color[2] * scale, color[3]};
}

// Squares each colour channel before scaling it: a channel of 0.5 with scale 2 gives 0.5 * 0.5 * 2
// = 0.5. The colour's own fourth channel is dropped in favour of the given value.
Vector4Value Squared(const Vector4Value& color, float scale, float fourth) {
    return {color[0] * color[0] * scale, color[1] * color[1] * scale, color[2] * color[2] * scale, fourth};
}

}  // namespace

// Textures are set only after checking that the effect has the semantic, and most fall back to a
// default texture, so a missing view texture does not leave an earlier one bound. Plain values go
// straight to WriteSemantic.
void EffectTechnique::SetViewSemantics() {
    IDrawHost* host = IDrawHost::Get();
    if (host == nullptr) {
        return;
    }
    const ViewValues& view = host->GetViewValues();
    device::ZuboDevice& device = host->GetDevice();
    if (GetSemanticItem(semantic::kDepthBuffer) != nullptr) {
        // The view's depth texture is used only where the device reports depth textures; otherwise
        // the default texture takes its place even if the view has one.
        const bool sampleDepth = device.GetCaps().FurtherFlag(device::kCapDepthTextures);
        ITexture* depth = sampleDepth ? view.targetDepthTexture : nullptr;
        SetSemanticTexture(semantic::kDepthBuffer, depth != nullptr ? depth : host->GetDefaultTexture(0, 1));
    }
    float size[4];
    if (SizeVector(view.screenWidth, view.screenHeight, size)) {
        WriteSemantic(semantic::kScreenSize, size, sizeof size);
    }
    if (SizeVector(view.targetWidth, view.targetHeight, size)) {
        WriteSemantic(semantic::kRTSize, size, sizeof size);
    }
    // The host's time is multiplied by 0.001 and wrapped in double precision before it is narrowed
    // to float. A raw float would lose its fractions as the running time grows. A time of 250300
    // gives 250.3 seconds, hence a frame time of 50.3 and a high frame time of 250.3, which starts
    // again after 86400 seconds.
    const double seconds = host->GetTime() * 0.001;
    const float frameTime = static_cast<float>(std::fmod(seconds, 100.0));
    const float frameTimeHigh = static_cast<float>(std::fmod(seconds, 86400.0));
    // Must stay equal to the divisor used for the frame time above, since it tells the shader
    // where that value wraps.
    const float cycle = 100.0f;
    const float one = 1.0f;
    WriteSemantic(semantic::kFrameTime, &frameTime, sizeof frameTime);
    WriteSemantic(semantic::kFrameTimeHigh, &frameTimeHigh, sizeof frameTimeHigh);
    WriteSemantic(semantic::kFrameTimeCycle, &cycle, sizeof cycle);
    WriteSemantic(semantic::kBrightnessControllFactor, &one, sizeof one);
    // There is no fallback here: without a target texture the parameter keeps what it had.
    if (view.targetTexture != nullptr && GetSemanticItem(semantic::kCurrentRenderTarget) != nullptr) {
        SetSemanticTexture(semantic::kCurrentRenderTarget, view.targetTexture);
    }
    const float dynamic[4] = {view.dynamicWidth, view.dynamicHeight, 1.0f, 1.0f};
    WriteSemantic(semantic::kDynamicResolutionRT, dynamic, sizeof dynamic);
    if (GetSemanticItem(semantic::kVideoTexture) != nullptr) {
        SetSemanticTexture(semantic::kVideoTexture,
                           view.videoTexture != nullptr ? view.videoTexture : host->GetDefaultTexture(0, 1));
    }
    // Both video sizes are divisors below, so the info is written only when neither is zero;
    // otherwise the previous info stays.
    if (view.videoTexture != nullptr && view.videoWidth != 0.0f && view.videoHeight != 0.0f) {
        const float a = view.screenWidth / view.videoWidth;
        const float b = view.screenHeight / view.videoHeight;
        float info[4] = {1.0f, 1.0f, 0.0f, 0.0f};
        // Scales that differ by less than 0.01 count as the same shape and keep the factors at 1.
        // A 1280 by 720 video on a 1920 by 1080 screen has 1.5 on both axes and writes (1, 1, 0,
        // 0).
        if (std::fabs(a - b) >= 0.01f) {
            info[0] = a > b ? 1.0f : b;
            info[1] = a > b ? a : 1.0f;
        }
        WriteSemantic(semantic::kVideoTextureInfo, info, sizeof info);
    }
    if (GetSemanticItem(semantic::kPreIntegratedGF) != nullptr) {
        SetSemanticTexture(semantic::kPreIntegratedGF,
                           view.preIntegratedGF != nullptr ? view.preIntegratedGF : host->GetDefaultTexture(0, 1));
    }
    if (GetSemanticItem(semantic::kViewportTrans) != nullptr) {
        device::Viewport viewport;
        // The viewport is read from the device, not from the view values, so the result depends on
        // which viewport is set when this runs.
        device.GetViewPort(viewport);
        const float width = static_cast<float>(viewport.right - viewport.left);
        const float height = static_cast<float>(viewport.bottom - viewport.top);
        const float depth = viewport.maxDepth - viewport.minDepth;
        // A degenerate viewport keeps the previous mapping: no infinity reaches a shader.
        if (width != 0.0f && height != 0.0f && depth != 0.0f) {
            // Only six elements are assigned below; the rest keep what a default Matrix holds.
            Matrix trans;
            trans.m[0][0] = 2.0f / width;
            trans.m[1][1] = -2.0f / height;
            trans.m[2][2] = 1.0f / depth;
            // Moves the left edge to -1 after scaling. With left 100 and width 800 the scale is
            // 0.0025 and the offset -1.25, so x = 100 gives -1 and x = 900 gives 1.
            trans.m[3][0] = -static_cast<float>(viewport.left) * trans.m[0][0] - 1.0f;
            trans.m[3][1] = static_cast<float>(viewport.top) * trans.m[1][1] + 1.0f;
            // Maps the depth range to 0..1. With a minimum of 0.5 and a maximum of 1 the scale is
            // 2 and the offset -1, so 0.5 gives 0 and 1 gives 1.
            trans.m[3][2] = -viewport.minDepth * trans.m[2][2];
            WriteSemantic(semantic::kViewportTrans, trans.Data(), semantic::kMatrixBytes);
        }
    }
}

void EffectTechnique::SetFrameSemantics(ISceneContext* context) {
    IDrawHost* host = IDrawHost::Get();
    if (host == nullptr) {
        return;
    }
    const uint32_t frame = device::ZuboDevice::GetFrameNumber();
    // Several draws in one frame with the same context share one write of the plain values.
    // Switching between two contexts within a frame rewrites them at each switch, because only the
    // last context is remembered.
    if (frame != frameStamp || context != frameContext) {
        // The stamp is taken before the values are looked up, so a context without values also
        // counts as done for this frame.
        frameStamp = frame;
        frameContext = context;
        WriteFrameValues(context);
        // fetch_add returns the number before the increment, so the first rewrite reports 0 and
        // the next 1. Relaxed order is enough to keep the numbers distinct between threads; it
        // orders no other memory.
        host->SetParamGeneration(paramGeneration.fetch_add(1, std::memory_order_relaxed));
    }
    // From here on the work is repeated on every call, outside the stamp. The values may be null,
    // in which case the maps below use their default textures.
    const SceneFrameValues* values = host->GetSceneValues(context);
    if (ITexture* fogOfWar = host->GetEnvironment().fogOfWar; fogOfWar != nullptr) {
        if (GetSemanticItem(semantic::kFowMap) != nullptr) {
            SetSemanticTexture(semantic::kFowMap, fogOfWar);
        }
    }
    // Relies on the ids of the two irradiance maps being consecutive, with the same order as the
    // array.
    for (uint32_t i = 0; i < 2; ++i) {
        if (GetSemanticItem(semantic::kIrrandianceMap0 + i) != nullptr) {
            ITexture* map = values != nullptr ? values->irradianceMaps[i] : nullptr;
            SetSemanticTexture(semantic::kIrrandianceMap0 + i, map != nullptr ? map : host->GetDefaultTexture(0, 2));
        }
    }
    if (GetSemanticItem(semantic::kPrefilteredEnv) != nullptr) {
        ITexture* map = values != nullptr ? values->prefilteredEnv : nullptr;
        SetSemanticTexture(semantic::kPrefilteredEnv, map != nullptr ? map : host->GetDefaultTexture(255, 1));
    }
}

// Expects a host to exist, which SetFrameSemantics has checked; the pointer is dereferenced
// without another test. A context without values writes nothing, and the parameters keep their
// earlier contents.
void EffectTechnique::WriteFrameValues(ISceneContext* context) {
    IDrawHost& host = *IDrawHost::Get();
    const SceneFrameValues* c = host.GetSceneValues(context);
    if (c == nullptr) {
        return;
    }
    const EnvironmentValues& environment = host.GetEnvironment();
    // Walks the semantics the effect uses instead of testing each known one, so the cost follows
    // the effect. A new frame value needs its own case here, as ids without one fall through to
    // the default and are ignored.
    for (const uint32_t id : GetUsedSemantics()) {
        switch (id) {
            case semantic::kViewerPosition:
                WriteSemantic(id, c->viewerPosition.data(), sizeof c->viewerPosition);
                break;
            case semantic::kLightmapTintColor: {
                const Vector4Value tint = semantic::ArgbToFloats(c->lightmapTintColor);
                WriteSemantic(id, tint.data(), sizeof tint);
                break;
            }
            case semantic::kLightmapTintFactor:
                WriteSemantic(id, &c->lightmapTintFactor, sizeof(float));
                break;
            case semantic::kLightmapEnv:
                WriteSemantic(id, c->lightmapEnv.data(), semantic::kVectorBytes);
                break;
            case semantic::kLightmapDir: {
                // The intensity is folded into the colour on the CPU, so the shader receives one
                // ready product and no separate factor.
                const Vector4Value color = Scaled(c->lightmapDirColor, c->lightmapDirIntensity);
                WriteSemantic(id, color.data(), sizeof color);
                break;
            }
            case semantic::kLightmapPoint: {
                const Vector4Value color = Scaled(c->lightmapPointColor, c->lightmapPointIntensity);
                WriteSemantic(id, color.data(), sizeof color);
                break;
            }
            case semantic::kNoLightmapColor:
                WriteSemantic(id, c->noLightmapColor.data(), semantic::kVectorBytes);
                break;
            case semantic::kAmbient: {
                // The boost multiplies the colour by four and leaves the fourth channel alone: 0.2
                // becomes 0.8.
                const Vector4Value ambient = Scaled(c->ambient, c->ambientBoosted ? 4.0f : 1.0f);
                WriteSemantic(id, ambient.data(), sizeof ambient);
                break;
            }
            case semantic::kCubeAmbient:
                WriteSemantic(id, c->cubeAmbient.data(), sizeof c->cubeAmbient, 96);
                break;
            case semantic::kFogEnable: {
                // Mode 1 is the one value that writes 0; every other mode, 0 included, writes 1.
                // The value goes out as a 32-bit integer, not as a bool.
                const int32_t enable = c->fogMode == 1 ? 0 : 1;
                WriteSemantic(id, &enable, sizeof enable);
                break;
            }
            case semantic::kFogColor: {
                const Vector4Value fog = Squared(c->fogColor, c->fogIntensity, c->fogAlpha);
                WriteSemantic(id, fog.data(), sizeof fog);
                break;
            }
            case semantic::kHeightFogStartDis:
                WriteSemantic(id, &c->heightFogStart, sizeof(float));
                break;
            case semantic::kFogInfo:
                WriteSemantic(id, c->fogInfo.data(), semantic::kVectorBytes);
                break;
            case semantic::kFogExponent:
                WriteSemantic(id, &c->fogExponent, sizeof(float));
                break;
            case semantic::kSkyHeightFogInfo:
                WriteSemantic(id, c->skyHeightFogInfo.data(), semantic::kVectorBytes);
                break;
            case semantic::kHeightFogInfo:
                WriteSemantic(id, c->heightFogInfo.data(), semantic::kVectorBytes);
                break;
            case semantic::kSunFogInfo: {
                // Sun values come from the host's environment and not from the scene context, so
                // they do not differ between contexts.
                const Vector4Value fog = Squared(environment.sunFogColor, 1.0f, environment.sunFogValue);
                WriteSemantic(id, fog.data(), sizeof fog);
                break;
            }
            case semantic::kSunDir: {
                const float sun[4] = {environment.sunDirection[0], environment.sunDirection[1],
                                      environment.sunDirection[2], environment.sunValue};
                WriteSemantic(id, sun, sizeof sun);
                break;
            }
            case semantic::kWeatherInfo: {
                const float weather[4] = {c->weather[0], c->weather[1], 0.0f, 0.0f};
                WriteSemantic(id, weather, sizeof weather);
                break;
            }
            case semantic::kRNMWeigh:
                WriteSemantic(id, c->rnmWeights.data(), sizeof c->rnmWeights, 12);
                break;
            case semantic::kVegetWaveParams: {
                // The phase is wrapped in double precision like the frame time. At speed 1 it
                // grows by 0.04 a second, so 60 seconds give 2.4 and the wrap at 100 comes after
                // 2500 seconds.
                const double phase = host.GetTime() * 0.001 * c->vegetWaveSpeed * 0.04;
                const float wave[2] = {static_cast<float>(std::fmod(phase, 100.0)), c->vegetWaveStrength};
                WriteSemantic(id, wave, sizeof wave);
                break;
            }
            case semantic::kGrassCollisionA:
                WriteSemantic(id, c->grassCollision.data(), sizeof c->grassCollision);
                break;
            case semantic::kVegetVisibleRange:
                WriteSemantic(id, &c->vegetVisibleRange, sizeof(float));
                break;
            case semantic::kStaticEnv:
                WriteSemantic(id, environment.staticEnv.data(), sizeof environment.staticEnv);
                break;
            case semantic::kIrradSHR:
            case semantic::kIrradSHG:
            case semantic::kIrradSHB:
                // The red, green and blue ids must be consecutive, because the distance from the
                // red id picks the matrix: 0, 1 or 2.
                WriteSemantic(id, c->irradianceSH[id - semantic::kIrradSHR].data(), semantic::kMatrixBytes);
                break;
            case semantic::kGpuParticlePos:
                // The size is counted in elements and has to be turned into bytes for the write.
                WriteSemantic(id, c->gpuParticlePositions.data(),
                              static_cast<uint32_t>(c->gpuParticlePositions.size() * sizeof(float)), 2880);
                break;
            default:
                break;
        }
    }
}

// Writes one override, either a block of data or a texture, into the parameter whose name hash
// equals the entry's kind. The entry's id serves only as the index of the cache slot and must lie
// below the table's size.
void EffectTechnique::ApplyPerFrameSemantic(const PerFrameSemanticEntry& entry) {
    const uint32_t index = entry.GetId();
    if (index >= kSemanticCount || renderEffect == nullptr) {
        return;
    }
    // A reference, so the lookup below fills the cache itself. Comparing the hash catches an id
    // that now stands for another parameter. A failed lookup leaves null behind and is tried again
    // on the next call.
    ParamItem*& slot = overrideTable[index];
    if (slot == nullptr || slot->GetNameHash() != entry.GetKind()) {
        slot = renderEffect->GetParamTable().GetItemByHash(entry.GetKind());
        if (slot == nullptr) {
            return;
        }
    }
    if (const auto* data = dynamic_cast<const PerFrameSemanticData*>(&entry)) {
        WriteItem(slot, data->GetData(), data->GetSize());
    } else if (const auto* texture = dynamic_cast<const PerFrameSemanticTexture*>(&entry)) {
        SetItemTexture(slot, texture->GetTexture());
    }
}

void EffectTechnique::ApplyPerFrameSemantics() {
    const PerFrameSemanticMgr& registry = PerFrameSemanticMgr::Instance();
    // Freed ids are cleared first. An id that is free and live again then gets a fresh lookup
    // instead of losing the slot just filled.
    for (const uint32_t id : registry.GetFreeIds()) {
        if (id < kSemanticCount) {
            overrideTable[id] = nullptr;
        }
    }
    for (const auto& [id, entry] : registry.GetEntries()) {
        ApplyPerFrameSemantic(*entry);
    }
}

}  // namespace zubo::render
