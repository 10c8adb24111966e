// The renderer's own decisions among its services: quality, technique loading, name remapping, stage
// hints, the current step's camera and the textures it makes itself.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/device/device_caps.h"
#include "engine/device/zubo_device.h"
#include "engine/render/i_decal_services.h"
#include "engine/render/i_ext_technique_lookup.h"
#include "engine/render/i_material.h"
#include "engine/render/i_render_effect.h"
#include "engine/render/i_render_quality_listener.h"
#include "engine/render/i_renderer_textures.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/light_pool.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_macro.h"
#include "engine/render/technique_choices.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/zbimage/noise_texture.h"

namespace zubo::render {
namespace {

constexpr const char* kPreintegratedGF = "shader/core/texture/preintegratedgf.tga";
constexpr int32_t kMaterialMipCount = -3;

// The extensions the texture manager reads, in lower case.
constexpr std::array<std::string_view, 12> kTextureExtensions = {".vol", ".spr", ".cube", ".bmp", ".png", ".jpg",
                                                                 ".tga", ".dds", ".pvr",  ".ktx", ".pkm", ".astc"};

// Judges by the text after the last dot, whatever its case: "rock.TGA" gives ".tga" and matches,
// "rock.tga.bak" gives ".bak" and does not. A name without a dot is no texture.
bool IsTextureFile(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string extension(name.substr(dot));
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kTextureExtensions.begin(), kTextureExtensions.end(), extension) != kTextureExtensions.end();
}

}  // namespace

// The listener hears of a quality only when Set returns true, and it is given the value passed in
// here.
void Renderer::SetRenderQuality(int32_t quality) {
    if (renderQuality.Set(quality) && qualityListener != nullptr) {
        qualityListener->OnRenderQualityChanged(quality);
    }
}

// Changes the caller's macros in place. The debug mode goes in first, so the vertex factory kind
// is chosen from macros that already carry it; without macros the kind comes back unchanged.
uint32_t Renderer::PrepareTechniqueLoad(ShaderMacro* macros, uint32_t kind) const {
    if (macros == nullptr) {
        return kind;
    }
    ApplyDebugMode(*macros, debugMode);
    return ChooseVertexFactoryKind(kind, *macros);
}

IExtTechnique* Renderer::GetExtTechnique(uint32_t type, int32_t checkMode) {
    return extTechniques != nullptr ? extTechniques->Get(type, checkMode) : nullptr;
}

IRenderEffect* Renderer::CreateRenderEffect(uint32_t techniqueType, int32_t flag) {
    return renderEffects != nullptr ? renderEffects->CreateRenderEffect(techniqueType, flag) : nullptr;
}

// Reads the technique's "RenderLayer" annotation. A missing material, technique or annotation
// gives layer 0, and so does a negative value: cast unchecked, -1 would become layer 4294967295.
uint32_t Renderer::GetMaterialRenderLayer(IMaterial* material) {
    ITechnique* technique = material != nullptr ? material->GetTechnique() : nullptr;
    int32_t layer = 0;
    if (technique == nullptr || !technique->GetAnnotationInt("RenderLayer", &layer) || layer < 0) {
        return 0;
    }
    return static_cast<uint32_t>(layer);
}

void Renderer::SetPlaneShadowBlend(bool enable) {
    if (extTechniques != nullptr) {
        extTechniques->SetPlaneShadowBlend(enable);
    }
}

void Renderer::SetSmoothOutlineDepthTest(bool enable) {
    if (extTechniques != nullptr) {
        extTechniques->SetSmoothOutlineDepthTest(enable);
    }
}

// The colour goes into the one LightPool instance, not into this renderer, so it holds for whoever
// else uses that pool.
void Renderer::SetPointLightRef(float red, float green, float blue, float alpha) {
    LightPool::Instance().SetDefaultPointLightRef({red, green, blue, alpha});
}

void Renderer::SetEffectSubstitute(const char* name, const char* substitute) { techniqueNames.Set(name, substitute); }

// Looks the name up in the table SetEffectSubstitute fills. The caller's own buffer is handed over
// writable together with its size, so a string literal must not be passed.
void Renderer::MapTechniqueName(char* name, size_t size) { techniqueNames.Map(name, size); }

// Hint 0 stands for no technique or no macros as well as for whatever the table itself answers
// with 0.
uint8_t Renderer::GetRenderStageHint(ITechnique* technique) {
    ShaderMacro* macros = technique != nullptr ? technique->GetMacros() : nullptr;
    return macros != nullptr ? RenderStageHint(qualityTables.GetRenderStageHints(), *macros) : 0;
}

// Needs currentStep to point at a step: only its scene context is tested for null, here and in the
// two getters that follow.
ICameraBase* Renderer::GetCurrentCamera() {
    return currentStep->sceneContext != nullptr ? currentStep->sceneContext->GetCamera() : nullptr;
}

IRenderView* Renderer::GetCurrentView() {
    return currentStep->sceneContext != nullptr ? currentStep->sceneContext->GetView() : nullptr;
}

SceneColors Renderer::GetCurrentSceneColors() {
    return currentStep->sceneContext != nullptr ? currentStep->sceneContext->GetSceneColors() : SceneColors{};
}

// Clears the task first, so a caller finds null in it on each path that starts no load, including
// the one without a texture service.
ITexture* Renderer::LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t asyncPriority,
                                common::AsyncData** task, int32_t flag) {
    if (task != nullptr) {
        *task = nullptr;
    }
    if (textures == nullptr) {
        return nullptr;
    }
    // "group|clip" names a clip of a texture group.
    if (name != nullptr && std::strchr(name, '|') != nullptr) {
        // A name such as "icons|sword" takes this path. The type, priority and flag play no part
        // in it, and the task stays null.
        return textures->CreateClipTexture(name, mipCount);
    }
    return textures->LoadTexture(name, mipCount, type, asyncPriority, task, flag);
}

// The sides are tested while still signed; after the cast a width of -1 would pass as 4294967295.
// CaptureOpaqueScene, CreateNoiseTexture and SetPixelTexture make their textures through here and
// rely on null for a refusal.
ITexture* Renderer::CreateEmptyTexture(const char* name, int32_t width, int32_t height, uint64_t format,
                                       bool renderTarget, int32_t mipLevels, int32_t, int32_t) {
    if (textures == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    return textures->CreateEmptyTexture(name, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                        image::PixelFormat(format), renderTarget, mipLevels);
}

ITexture* Renderer::CreateVolumeTexture(const char* name, uint32_t side, uint32_t depth, uint64_t format) {
    return textures != nullptr && side != 0 && depth != 0
               ? textures->CreateVolumeTexture(name, side, depth, image::PixelFormat(format))
               : nullptr;
}

bool Renderer::WriteVolumeTexture(ITexture* texture, const std::shared_ptr<image::VolumeData>& volume) {
    return textures != nullptr && textures->WriteVolumeTexture(texture, volume);
}

ITexture* Renderer::LoadTextureEx(const char* name, uint64_t format, int32_t, int32_t, int32_t, int32_t mipCount,
                                  int32_t type, int32_t, int32_t, int32_t asyncPriority, common::AsyncData** task,
                                  bool) {
    if (task != nullptr) {
        *task = nullptr;
    }
    if (textures == nullptr) {
        return nullptr;
    }
    return textures->LoadTextureEx(name, image::PixelFormat(format), mipCount, type, asyncPriority, task);
}

// Tells whether both sides lie between 0 and the device's largest texture side, and logs a refusal
// under the name in what. With a limit of 4096, 4096x4096 passes and 4097x1 does not. The 64-bit
// parameters hold signed and unsigned 32-bit sides alike without wrapping. Zero passes, so a
// caller that needs a real area tests for it separately.
bool Renderer::FitsDevice(int64_t width, int64_t height, const char* what) const {
    device::ZuboDevice* device = owner.GetDevice();
    // Without a device there is no limit to compare with, so the size passes.
    if (device == nullptr) {
        return true;
    }
    const int64_t largest = device->GetCaps().maxTextureSize;
    if (width < 0 || height < 0 || width > largest || height > largest) {
        common::LogError("%s of %lldx%lld is refused: the device's largest side is %lld", what,
                         static_cast<long long>(width), static_cast<long long>(height),
                         static_cast<long long>(largest));
        return false;
    }
    return true;
}

// Insists on a device, unlike CreateEmptyTexture, because FitsDevice lets every size through when
// there is none.
ITexture* Renderer::CreateColorTexture(int32_t width, int32_t height, uint32_t color, uint64_t format, bool fullChain) {
    device::ZuboDevice* device = owner.GetDevice();
    if (textures == nullptr || device == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    // The texels are filled in memory before the device sees the size: a script's side the device cannot make
    // would cost that memory for nothing.
    if (!FitsDevice(width, height, "A colour texture")) {
        return nullptr;
    }
    return textures->CreateColorTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), color,
                                        image::PixelFormat(format), fullChain);
}

ITexture* Renderer::CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>& provider) {
    return textures != nullptr && provider != nullptr ? textures->CreateDynamicTexture(provider) : nullptr;
}

// Loaded on first use and kept. No reference is added for the caller: the one held here is given
// back in ReleaseServiceResources, so a caller must not release what it gets. A failed load leaves
// null behind and is tried again on the next call.
ITexture* Renderer::GetPreintegratedGFTexture() {
    if (preintegratedGF == nullptr) {
        preintegratedGF = LoadTexture(kPreintegratedGF, kMaterialMipCount, 0, 0, nullptr, 0);
    }
    return preintegratedGF;
}

// Returns the new target's number, or 0 when none was made.
uint8_t Renderer::CreateShadowMapRenderTarget(uint64_t depthFormat) {
    RenderTarget* target = targets.CreateShadowMapTarget("shadowmap_render_target", image::PixelFormat(depthFormat));
    return target != nullptr ? target->GetId() : 0;
}

IDecal* Renderer::CreateDecal(ITexture* texture) { return decals != nullptr ? decals->CreateDecal(texture) : nullptr; }

ITexture* Renderer::GetDecalFalloffTexture() { return decals != nullptr ? decals->GetFalloffTexture() : nullptr; }

ITextureShader* Renderer::CreateTextureShader() {
    return textures != nullptr ? textures->CreateTextureShader() : nullptr;
}

void Renderer::ReleaseTextureShader(ITextureShader* shader) {
    if (textures != nullptr && shader != nullptr) {
        textures->ReleaseTextureShader(shader);
    }
}

// Makes a one-level texture, locks it and lets the noise generator write straight into the locked
// texels. The format is checked before anything is made, so a wrong one costs only a log line. The
// caller owns the returned texture.
ITexture* Renderer::CreateNoiseTexture(int32_t seed, float shape, uint64_t format, int32_t width, int32_t height) {
    if (image::PixelFormat(format) != image::PixelFormat::A8R8G8B8) {
        common::LogError("random texture only support A8R8G8B8!");
        return nullptr;
    }
    ITexture* texture = CreateEmptyTexture("random", width, height, format, false, 1, 0, 0);
    if (texture == nullptr) {
        return nullptr;
    }
    void* texels = nullptr;
    uint32_t pitch = 0;
    if (!texture->Lock(&texels, &pitch, false, 0, 0, nullptr, 0)) {
        // The texture has no other owner yet, so it is released here before null is returned.
        texture->Release();
        return nullptr;
    }
    // The settings are one shared instance. Seed and shape are both written before each Generate,
    // since values from an earlier call would otherwise shape this picture; they stay set
    // afterwards.
    image::noise::Settings& settings = image::noise::Settings::Instance();
    settings.SetSeed(static_cast<uint32_t>(seed));
    settings.SetShape(shape);
    image::noise::Generate(settings, image::noise::kSplatNoise, static_cast<uint8_t*>(texels),
                           static_cast<unsigned>(width), static_cast<unsigned>(height), 1.0f, 0.0f, 0.0f);
    texture->Unlock(0, 0);
    return texture;
}

// With mipmapTexture set the level is refused with a warning and nothing is passed on.
void Renderer::SetTextureSkipLevel(const char*, uint32_t level) {
    if (mipmapTexture) {
        common::LogWarning("mipmap texture not support texture skip level.");
        return;
    }
    if (textures != nullptr) {
        textures->SetSkipLevel(level);
    }
}

void Renderer::SetTextureBaseQuality(uint32_t quality) {
    if (textures != nullptr) {
        textures->SetBaseQuality(static_cast<int32_t>(quality));
    }
}

void Renderer::ApplyTextureQuality() {
    if (textures != nullptr) {
        textures->ApplyQuality();
    }
}

void Renderer::SetTextureBudget(uint32_t bytes) {
    if (textures != nullptr) {
        textures->SetBudget(bytes);
    }
}

void Renderer::SetTextureBudgetLoadsPerFrame(uint32_t loads) {
    if (textures != nullptr) {
        textures->SetLoadsPerFrame(loads);
    }
}

void Renderer::SetTextureBudgetTimeToLive(uint32_t frames) {
    if (textures != nullptr) {
        textures->SetTimeToLive(frames);
    }
}

void Renderer::ReloadAllTextures() {
    if (textures != nullptr) {
        textures->ReloadAll();
    }
}

void Renderer::SetTextureSuffix(const char* suffix) {
    if (textures != nullptr) {
        textures->SetSuffix(suffix);
    }
}

void Renderer::SetTextureAppendix(const char* appendix) {
    if (textures != nullptr) {
        textures->SetAppendix(appendix);
    }
}

void Renderer::SetUseAstc(bool use) {
    if (textures != nullptr) {
        textures->SetUseAstc(use);
    }
}

bool Renderer::IsAstcUsed() { return textures != nullptr && textures->UsesAstc(); }

void Renderer::ReloadTexture(const char* path) {
    if (textures != nullptr && path != nullptr) {
        textures->ReloadTexture(path);
    }
}

// Shows the caller's 32-bit pixels through one texture that is reused while the size stays the
// same. The source rows are taken as tightly packed, so pixels must hold width times height
// values.
void Renderer::SetPixelTexture(const uint32_t* pixels, int32_t width, int32_t height) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    if (pixelTexture == nullptr || width != pixelTextureWidth || height != pixelTextureHeight) {
        ITexture* made = CreateEmptyTexture("pixel", width, height, 0, false, 1, 0, 0);
        if (made == nullptr) {
            return;
        }
        // The old texture goes only once the new one exists, so a failed creation leaves the
        // previous picture in place. The release also zeroes the remembered sides, which is why
        // they are written after it.
        ReleasePixelTexture();
        pixelTexture = made;
        pixelTextureWidth = width;
        pixelTextureHeight = height;
    }
    // The locked level is the upload's own buffer, so the caller's pixels are copied before the
    // render thread sees them.
    void* texels = nullptr;
    uint32_t pitch = 0;
    if (!pixelTexture->Lock(&texels, &pitch, false, 0, 0, nullptr, 0)) {
        return;
    }
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint32_t);
    // A pitch shorter than a row would make rows overlap and the last one run past the buffer. The
    // lock has already succeeded, so it is undone before leaving.
    if (pitch < rowBytes) {
        pixelTexture->Unlock(0, 0);
        return;
    }
    // Rows are copied one at a time because the two strides may differ. At width 100 a row is 400
    // bytes; with a pitch of 512, row 2 is read from byte 800 of the source and written at byte
    // 1024.
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(static_cast<uint8_t*>(texels) + static_cast<size_t>(row) * pitch,
                    pixels + static_cast<size_t>(row) * static_cast<size_t>(width), rowBytes);
    }
    pixelTexture->Unlock(0, 0);
}

// Zeroes the sides together with the pointer, so the remembered size never describes a texture
// that is gone. Calling it again does no harm.
void Renderer::ReleasePixelTexture() {
    if (pixelTexture != nullptr) {
        pixelTexture->Release();
        pixelTexture = nullptr;
    }
    pixelTextureWidth = 0;
    pixelTextureHeight = 0;
}

// Type 1 reports the textures, type 2 the kinds of the recorded render steps; another type leaves
// the report alone. The step list is one request behind: a call writes what RecordStepList last
// stored and then asks for a new recording, so the first call gives an empty list unless one was
// recorded before.
void Renderer::GetDebugStatus(utils::XmlDocHandle& report, uint32_t type) {
    if (type == 1) {
        if (!report.NewDocument("Zubo")) {
            return;
        }
        utils::IXmlDoc* node = report->AddChild("Renderer");
        if (node == nullptr) {
            return;
        }
        if (textures != nullptr) {
            textures->DumpTextures(*node);
        }
        // The child node is released once its content is written, as each step node is below; the
        // report itself stays with the caller.
        node->Release();
        return;
    }
    if (type != 2 || !report.NewDocument("RenderStepList")) {
        return;
    }
    for (uint32_t kind : recordedStepKinds) {
        if (utils::IXmlDoc* step = report->AddChild("RenderStep")) {
            const int32_t value = static_cast<int32_t>(kind);
            step->SetAttrInt(nullptr, "type", &value);
            step->Release();
        }
    }
    // Raised after the list is written out. RecordStepList replaces the stored kinds the next time
    // it runs.
    stepListWanted = true;
}

// Names without a known texture extension are passed over silently, and the document is then left
// as it was.
void Renderer::GetResFileMemInfo(const char* resource, utils::IXmlDoc* document) {
    if (resource != nullptr && document != nullptr && textures != nullptr && IsTextureFile(resource)) {
        textures->DumpTextureInfo(resource, *document);
    }
}

// Does its work once per request: the flag drops first, then the kinds are copied from the entries
// in their order, repeats included. Entries of kinds 3, 5, 5 are stored as 3, 5, 5. Without a
// request it costs one test.
void Renderer::RecordStepList() {
    if (!stepListWanted) {
        return;
    }
    stepListWanted = false;
    recordedStepKinds.clear();
    for (const Entry& entry : entries) {
        recordedStepKinds.push_back(entry.kind);
    }
}

// Gives back the textures the renderer holds for itself. The pixel, opaque map and preintegrated
// pointers end up null, so a second call finds nothing to release there, and SetPixelTexture,
// CaptureOpaqueScene and GetPreintegratedGFTexture make theirs anew when next called.
void Renderer::ReleaseServiceResources() {
    ReleasePixelTexture();
    ReleaseOpaqueScene();
    ReleaseSceneDepthCopy();
    if (preintegratedGF != nullptr) {
        preintegratedGF->Release();
        preintegratedGF = nullptr;
    }
}

}  // namespace zubo::render
