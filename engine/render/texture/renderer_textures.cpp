/*
 * Forwards the renderer's texture calls to the texture manager, fetched through the accessor on
 * every call, and creates and deletes the texture shaders that work on that manager.
 */
#include "engine/render/texture/renderer_textures.h"

#include "engine/render/texture/texture_async_data.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_shader.h"

namespace zubo::render {
namespace {

constexpr int32_t kUsageRenderTarget = 1;

}  // namespace

// The lambda puts off TextureMgr::Instance() until a service is first used.
RendererTextures::RendererTextures() : manager([]() -> TextureMgr& { return TextureMgr::Instance(); }) {}

RendererTextures::RendererTextures(Accessor manager) : manager(std::move(manager)) {}

ITexture* RendererTextures::LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t asyncPriority,
                                        common::AsyncData** task, int32_t) {
    // A separate variable is needed because the address of a base class pointer cannot be passed
    // where a TextureAsyncData pointer is filled in.
    TextureAsyncData* request = nullptr;
    ITexture* texture = manager().CreateTexture(name, mipCount, static_cast<uint32_t>(type), asyncPriority,
                                                task != nullptr ? &request : nullptr);
    // The caller's task is written on every call, with null when the manager handed back no
    // request.
    if (task != nullptr) {
        *task = request;
    }
    return texture;
}

ITexture* RendererTextures::CreateEmptyTexture(const char* name, uint32_t width, uint32_t height,
                                               image::PixelFormat format, bool renderTarget, int32_t mipLevels) {
    return manager().CreateEmptyTexture(name, width, height, format, renderTarget ? kUsageRenderTarget : 0, mipLevels,
                                        0, 0);
}

void RendererTextures::SetSkipLevel(uint32_t level) { manager().SetSkipLevel(level); }

void RendererTextures::DumpTextures(utils::IXmlDoc& parent) { manager().DumpTextures(parent); }

// The caller owns the shader and gives it back through ReleaseTextureShader.
ITextureShader* RendererTextures::CreateTextureShader() { return new TextureShader(manager()); }

// Only shaders from CreateTextureShader may come here, since the cast is unchecked; null does
// nothing.
void RendererTextures::ReleaseTextureShader(ITextureShader* shader) { delete static_cast<TextureShader*>(shader); }

}  // namespace zubo::render
