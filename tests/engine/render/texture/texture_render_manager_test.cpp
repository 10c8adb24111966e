#include "engine/render/texture/texture_render_manager.h"

#include "engine/render/render_manager_set.h"
#include "engine/render/texture/image_size_cache.h"
#include "tests/engine/render/texture/texture_test_support.h"

namespace zubo::render::texture_test {
namespace {

using TextureRenderManagerTest = TextureTest;

// A device loss drops the file textures' device objects, the reset and the next update make them
// again, and shut-down frees the textures with the built-in ones, then the image sizes sprite sheets
// asked for.
TEST_F(TextureRenderManagerTest, LossResetAndShutDownReachTheManager) {
    TextureRenderManager textures([this]() -> TextureMgr& { return *manager; });
    RenderManagerSet managers;
    managers.Set(RenderManagerRole::TextureManager, &textures);
    TextureBase* texture = Load("colour.png");
    manager->UpdateTextures();
    ASSERT_TRUE(texture->IsValid());

    managers.Run(RenderManagerSet::DeviceLostOrder(), &IRenderManager::OnDeviceLost);
    EXPECT_FALSE(texture->IsValid());
    managers.Run(RenderManagerSet::DeviceResetOrder(), &IRenderManager::OnDeviceReset);
    // The game's update makes the device textures the reset queued.
    managers.Run(RenderManagerSet::UpdateOrder(), &IRenderManager::Update);
    EXPECT_TRUE(texture->IsValid());

    ImageSizeCache::Instance().Insert(7, 64, 32);
    const size_t destroyed = device->log->Count("Texture::Destroy");
    managers.Run(RenderManagerSet::ShutdownOrder(), &IRenderManager::Shutdown);
    EXPECT_EQ(device->log->Count("Texture::Destroy"), destroyed + 4);
    EXPECT_EQ(manager->GetCacheSize(), 0u);
    EXPECT_EQ(ImageSizeCache::Instance().GetCount(), 0u);
}

}  // namespace
}  // namespace zubo::render::texture_test
