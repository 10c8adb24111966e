#pragma once

#include "engine/utils/zubo_config_item.h"

namespace zubo::utils {
class XmlDocHandle;
}

namespace zubo::render {

// The options of the section `render` that the device owner and the renderer read.
struct RenderOptions {
    utils::ZuboConfigItem<bool>& enableRenderThread;
    utils::ZuboConfigItem<bool>& useD3D9;
    utils::ZuboConfigItem<bool>& enableStereo;
    utils::ZuboConfigItem<int>& renderQuality;
    utils::ZuboConfigItem<float>& redirectBufferScale;
    // Whether the depth-buffer step makes the scene depth texture.
    utils::ZuboConfigItem<bool>& intz;
    // The texture manager's file names; an empty text leaves the manager's own.
    utils::ZuboConfigItem<std::string>& textureSuffix;
    utils::ZuboConfigItem<std::string>& textureAppendix;
    utils::ZuboConfigItem<std::string>& withoutMakeMipmapFolder;
    // ASTC files are read only where the device samples them.
    utils::ZuboConfigItem<bool>& useAstcTexture;
    utils::ZuboConfigItem<bool>& enableShadowMap;
    utils::ZuboConfigItem<bool>& enableDepthShadow;
    utils::ZuboConfigItem<bool>& enableEsm;
    // Whether cameras hand effects their linear-depth projections.
    utils::ZuboConfigItem<bool>& linearDepth;
    // The most point lights an effect is given.
    utils::ZuboConfigItem<int>& maxPointLight;
    // The vertex pools' arrangement: batching wins over classified segments.
    utils::ZuboConfigItem<bool>& dynamicDPBatching;
    utils::ZuboConfigItem<bool>& useClassifiedVertexPool;
    // The vertices and primitives a model pool's segment grows by.
    utils::ZuboConfigItem<int>& vertexPoolIncStep;
    utils::ZuboConfigItem<bool>& textureLod;
    utils::ZuboConfigItem<bool>& useTextureBudget;
    utils::ZuboConfigItem<bool>& useEffectTextureBudget;
    utils::ZuboConfigItem<bool>& useTerrainTextureBudget;
    // Adds the target "[BlendBuffer]" to the post-process pipeline.
    utils::ZuboConfigItem<bool>& enableBlendBuffer;
    utils::ZuboConfigItem<bool>& oneLightOptimize;
    // The scene is drawn into the pipeline's "Redirect" target even without post-process stages.
    utils::ZuboConfigItem<bool>& redirectBackbuffer;
};

const RenderOptions& GetRenderOptions();

// The configuration document ("Config") the owner writes its render-thread decision back into;
// null while none is published.
void SetRenderConfigDocument(utils::XmlDocHandle* config);
utils::XmlDocHandle* GetRenderConfigDocument();

}  // namespace zubo::render
