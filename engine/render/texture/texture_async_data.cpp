/*
 * Runs one texture load either on the manager's loader or, without one, at once on the calling
 * thread. The request keeps its texture referenced from construction to destruction, so the
 * texture outlives a queued load. Load ends by raising its flags, whether the image was read or
 * replaced by the checkerboard.
 */
#include "engine/render/texture/texture_async_data.h"

#include "engine/game/i_async_loader.h"
#include "engine/render/texture/texture_base.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr int32_t kLoadLogLevel = -10;

}  // namespace

TextureAsyncData::TextureAsyncData(TextureBase* texture, uint32_t width, uint32_t height, int32_t priority)
    : common::AsyncData(common::SharedString(texture->GetName())),
      texture(texture),
      width(width),
      height(height),
      priority(priority) {
    texture->AddRef();
}

TextureAsyncData::~TextureAsyncData() { texture->Release(); }

void TextureAsyncData::Start() {
    game::IAsyncLoader* loader = texture->GetManager().GetLoader();
    if (loader != nullptr) {
        loader->Submit(this, priority);
        return;
    }
    // Without a loader the request runs here and is gone, as the loader would drop it after running it.
    Load();
    // Deletes this request, so no member may be touched afterwards.
    Release();
}

int32_t TextureAsyncData::Load() {
    common::LogMessage(kLoadLogLevel, "Begin Load: %s", name.c_str());
    const bool loaded = texture->LoadImage(name.c_str(), width, height, true);
    common::LogMessage(kLoadLogLevel, "End Load: %s", name.c_str());
    if (!loaded) {
        texture->ReleaseResources();
        texture->SetupSubstitute(texture->GetManager().GetCheckerboard(), name.c_str());
    }
    // Set after the substitute is in place, so a thread that sees done also sees the final
    // texture.
    done.store(true, std::memory_order_release);
    if (completion != nullptr) {
        completion->store(1, std::memory_order_release);
    }
    return loaded ? 0 : -1;
}

}  // namespace zubo::render
