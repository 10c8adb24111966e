#pragma once

#include <memory>

#include "engine/game/i_module.h"

namespace zubo::game {
class IResFileSystem;
}

namespace zubo::utils {
class XmlDocHandle;
}

namespace zubo::render {

class FogOfWarUpdate;
class EffectMgr;
class GpuSkinCacheRenderManager;
class InstanceDataRenderManager;
class InstanceInfoRenderManager;
class PipelineExtTargets;
class PostProcessPipeline;
class PrimitivesRenderManager;
class RenderTargetMgr;
class Renderer;
class RendererMirrorServices;
class RendererDecals;
class RendererEffectCaches;
class RendererMemory;
class RendererPipelineServices;
class RendererTechniques;
class RendererTextures;
class SceneFramePasses;
class ScreenCapture;
class ShadowBlurStages;
class ShadowVariantCache;
class SkyBoxRenderStep;
class TargetTextureFactory;
class TextRenderManager;
class TextureRenderManager;
class VertexBufferRenderManager;
class VideoPrimitive;
class WaterEffectFactory;

// The engine module "render.dll": makes the renderer on the device owner with its post-process
// pipeline, publishes both, and reads the render quality document and the shader macro tables.
class RenderModule final : public IModule {
public:
    RenderModule();
    ~RenderModule() override;

    bool Init(IInterfaceMgr* registry) override;
    bool Start(IInterfaceMgr* registry) override;
    void Prerelease() override;
    void Release() override;

    Renderer* GetRenderer() const { return renderer.get(); }

private:
    // Hands the vertex data, texture, primitives, technique, text and material managers to the renderer
    // by their roles, and its texture, technique, screenshot and material services and the post-process
    // pipeline.
    void RegisterManagers();

    std::unique_ptr<RenderTargetMgr> targets;
    // The textures of the targets made by name; gone after the targets.
    std::unique_ptr<TargetTextureFactory> targetTextures;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<VertexBufferRenderManager> vertexBuffers;
    std::unique_ptr<InstanceDataRenderManager> instanceData;
    std::unique_ptr<InstanceInfoRenderManager> instanceInfos;
    std::unique_ptr<GpuSkinCacheRenderManager> skinCache;
    std::unique_ptr<TextureRenderManager> textures;
    std::unique_ptr<PrimitivesRenderManager> primitives;
    std::unique_ptr<TextRenderManager> text;
    std::unique_ptr<RendererTextures> rendererTextures;
    std::unique_ptr<RendererTechniques> techniques;
    std::unique_ptr<RendererEffectCaches> effectCaches;
    std::unique_ptr<RendererMemory> memory;
    std::unique_ptr<RendererDecals> decals;
    // Shared: the device holds it while a capture is pending.
    std::shared_ptr<ScreenCapture> screenshots;
    // The weather; made after the renderer and gone before it.
    std::unique_ptr<SkyBoxRenderStep> sky;
    // The fog of war the main scene updates; its passes go with the device.
    std::unique_ptr<FogOfWarUpdate> fogOfWar;
    // The camera picture's quad; its mesh goes before the primitives' registry is emptied.
    std::unique_ptr<VideoPrimitive> video;
    std::unique_ptr<RendererPipelineServices> pipelineServices;
    std::unique_ptr<PostProcessPipeline> pipeline;
    // What mirrors and water are made with; gone before the renderer.
    std::unique_ptr<RendererMirrorServices> mirrorServices;
    // The main scene's skinning, water and mirror passes; gone before the mirrors' services.
    std::unique_ptr<SceneFramePasses> framePasses;
    std::unique_ptr<WaterEffectFactory> waterEffects;
    // The pipeline as the technique extensions reach it; gone with the pipeline.
    std::unique_ptr<PipelineExtTargets> extTargets;
    // The shadow effect's variants of the direction and of the point maps.
    std::unique_ptr<ShadowVariantCache> directionShadows;
    std::unique_ptr<ShadowVariantCache> pointShadows;
    std::unique_ptr<ShadowBlurStages> shadowBlurs;
};

// The quality document, read into the renderer's tables when the file system has it.
void LoadQualityDocument(game::IResFileSystem& files, Renderer& renderer);

// The shader macro constants, read into their process-wide table while it is empty.
void LoadMacroConstDocument(game::IResFileSystem& files);

// The macro value table, from the resource that the configuration's `render`/`MacroDefIni` names; nothing is read
// without a configuration or with an empty name.
void LoadMacroValueDocument(game::IResFileSystem& files, const utils::XmlDocHandle* config);
// The effect manager's options of the section `render`: the cache list path (`EffectPreloadList`), the cache
// folder (`EffectCachePath`) and whether released effects are kept (`UseShaderCache`).
void ConfigureEffectMgr(const utils::XmlDocHandle* config, EffectMgr& effects);

// The macro value table from the resource; false (logged) when it cannot be read.
bool LoadMacroValueResource(game::IResFileSystem& files, const char* name);

// The module's entry for the module table.
IModule* GetRenderModule();

}  // namespace zubo::render
