/*
 * Connects the technique and effect manager singletons to one renderer. Start() installs this
 * object as host of both managers, then the draw host and render methods, and initialises the
 * techniques last; Shutdown() takes the techniques down before the effects they are built on. In
 * between, load calls go out to TechniqueMgr, while the managers call back through the host
 * getters for the device, quality levels, time and configuration. The `started` flag gates loading
 * and makes repeated starts or shutdowns do nothing.
 */
#include "engine/render/module/renderer_techniques.h"

#include <cstdlib>

#include "engine/device/vertex_declaration.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/pipeline_context.h"
#include "engine/material/effect_mgr.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/material_curve_animation.h"
#include "engine/material/material_mgr.h"
#include "engine/material/technique_mgr.h"
#include "engine/render/module/renderer_draw_host.h"
#include "engine/render/render_options.h"
#include "engine/render/renderer.h"
#include "engine/render/script_render_records.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::render {

// The draw host is built here but takes no part in drawing until Start() installs it.
RendererTechniques::RendererTechniques(Renderer& renderer, TextureMgr& textures)
    : renderer(renderer), drawHost(std::make_unique<RendererDrawHost>(renderer, textures)) {}

// An earlier explicit Shutdown() turns this one into a no-op. The body runs before the members are
// destroyed, so drawHost still exists for Uninstall().
RendererTechniques::~RendererTechniques() { Shutdown(); }

void RendererTechniques::Start() {
    if (started) {
        return;
    }
    started = true;
    // Both hosts are set before Init(), so the manager can already ask for the device, the effect
    // manager or the configured options while it initialises.
    EffectMgr::Instance().SetHost(this);
    TechniqueMgr::Instance().SetHost(this);
    drawHost->Install();
    InstallRenderMethods();
    TechniqueMgr::Instance().Init();
}

void RendererTechniques::Shutdown() {
    if (!started) {
        return;
    }
    // Cleared before the teardown, so a load requested while the managers go down gets null. It
    // also lets a later Start() run the whole sequence again.
    started = false;
    // The host stays set during this call and is detached only afterwards, so the manager can
    // still reach the renderer and the effects while it drops its techniques.
    TechniqueMgr::Instance().Shutdown();
    TechniqueMgr::Instance().SetHost(nullptr);
    EffectMgr::Instance().ReleaseAll();
    drawHost->Uninstall();
}

ITechnique* RendererTechniques::LoadTechnique(const char* file, const char* technique, ShaderMacro* macros,
                                              bool cachedOnly, const char* extra) {
    // Null before Start() and after Shutdown(), without touching the manager; the other loaders
    // follow the same rule.
    return started ? TechniqueMgr::Instance().CreateEffect(file, technique, macros, cachedOnly, extra) : nullptr;
}

ITechnique* RendererTechniques::LoadTechniqueByFullName(ShaderMacro* macros, const char* fullName) {
    return started ? TechniqueMgr::Instance().CreateEffectByFullName(macros, fullName, "") : nullptr;
}

ITechnique* RendererTechniques::CreateSimpleTechnique(int32_t screenMode, int32_t blendMode) {
    return started ? TechniqueMgr::Instance().CreateSimpleTechnique(screenMode, blendMode) : nullptr;
}

bool RendererTechniques::PreloadTechniques(const char* file, const char* technique) {
    return started && TechniqueMgr::Instance().PreloadTechniques(file, technique);
}

// The settings and statistics calls do not look at `started`: they reach the manager singleton at
// any time, even before Start().
void RendererTechniques::SetTechniqueCache(bool on) { TechniqueMgr::Instance().SetTechniqueCache(on); }

void RendererTechniques::SetTechniqueMap(bool on) { TechniqueMgr::Instance().SetTechniqueMapOn(on); }

void RendererTechniques::GetMacroStatistics(std::vector<MacroStatisticRecord>& records) {
    // Records are appended, so whatever the caller's vector already holds stays in front.
    for (MacroStatisticInfo& info : TechniqueMgr::Instance().GetMacroStatistics()) {
        MacroStatisticRecord record;
        record.name = std::move(info.fullName);
        record.macros = std::move(info.macros);
        // "LEVEL%d".
        record.level = std::atoi(info.level.c_str() + 5);
        // The level above is read after the five letters of the prefix: "LEVEL3" gives 3.
        record.count = static_cast<int32_t>(info.count);
        records.push_back(std::move(record));
    }
}

void RendererTechniques::ClearMacroStatistics() { TechniqueMgr::Instance().ClearMacroStatistics(); }

void RendererTechniques::SetMacroStatisticState(bool on) { TechniqueMgr::Instance().SetMacroStatisticState(on); }

void RendererTechniques::SetMacroStatisticLevel(int32_t level) {
    TechniqueMgr::Instance().SetMacroStatisticLevel(level);
}

void RendererTechniques::SetEffectCacheBehavior(uint32_t bits) {
    TechniqueMgr::Instance().SetEffectCacheBehavior(bits);
}

IEffectMgr& RendererTechniques::GetEffectMgr() { return EffectMgr::Instance(); }

device::ZuboDevice& RendererTechniques::GetDevice() { return *device::ZuboDevice::GetInstance(); }

IRenderer* RendererTechniques::GetRenderer() { return &renderer; }

IPostProcessTargetLookup* RendererTechniques::GetPostProcessTargets() { return &renderer; }

int32_t RendererTechniques::GetShaderQualityLevel() { return MaterialMgr::Instance().GetQualityLevel(); }

// Reads the reported quality, whereas GetRenderQuality() below hands effects the base one, so the
// two can differ for the same renderer.
int32_t RendererTechniques::GetShadingLevel() { return renderer.GetRenderQuality(); }

int32_t RendererTechniques::GetDebugViewMode() { return static_cast<int32_t>(renderer.GetDebugMode()); }

uint32_t RendererTechniques::GetEffectCacheBehaviorOption() {
    uint32_t behavior = 0;
    // Both the handle and the document inside it may be null; either way the initial 0 is
    // returned. A missing attribute gives 0 too, through the default passed last.
    if (const utils::XmlDocHandle* config = GetRenderConfigDocument(); config != nullptr && config->Get() != nullptr) {
        config->Get()->GetAttrUInt("render", "EffectCacheBehavior", &behavior, 0);
    }
    return behavior;
}

int32_t RendererTechniques::GetRenderQuality() { return renderer.GetBaseRenderQuality(); }

bool RendererTechniques::IsHdrPipelineOn() { return renderer.IsHdrPipelineMacrosEnabled(); }

const QualityTables& RendererTechniques::GetQualityTables() { return renderer.GetQualityTables(); }

// Milliseconds since this object was constructed, not since Start(). The steady clock keeps the
// value from jumping back when the system time is changed.
double RendererTechniques::GetTimeMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Vespra::CurveAnimationMaker RendererTechniques::GetCurveAnimationMaker() { return &MaterialCurveAnimation::Make; }

// The shaders' vertex attribute names, each bound to its vertex element.
void RendererTechniques::RegisterPipelineContext(const std::shared_ptr<fx::PipelineContext>& context) {
    // The assignment replaces any bindings the context had, so it must come before the loop that
    // appends to them. Together they leave 16 entries: these eight and eight texture coordinates.
    context->attributes = {{device::kUsagePosition, "position"}, {device::kUsageBlendWeight, "blendWeights"},
                           {device::kUsageColor0, "diffuse"},    {device::kUsageColor1, "specular"},
                           {device::kUsageNormal, "normal"},     {device::kUsageBlendIndices, "blendIndices"},
                           {device::kUsageTangent, "tangent"},   {device::kUsageBinormal, "binormal"}};
    for (uint32_t unit = 0; unit < 8; ++unit) {
        // Relies on the texture coordinate usages being consecutive: unit 3 binds kUsageTexCoord0
        // + 3 to "texcoord3".
        context->attributes.emplace_back(device::kUsageTexCoord0 + unit, "texcoord" + std::to_string(unit));
    }
}

}  // namespace zubo::render
