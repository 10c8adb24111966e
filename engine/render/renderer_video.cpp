// The camera picture: a quad the renderer shows under the main scene while the scripts ask for it.
#include <algorithm>

#include "engine/render/i_video_primitive.h"
#include "engine/render/renderer.h"

namespace zubo::render {

void Renderer::ShowVideoTexture(bool show) {
    videoTextureShown = show;
    if (show && videoPrimitive != nullptr) {
        videoPrimitive->Build();
    }
}

void Renderer::DrawVideoPrimitive() {
    if (!videoTextureShown || videoPrimitive == nullptr) {
        return;
    }
    // The picture belongs under the main scene, not in whichever step was added last: a custom step
    // has no scene to take it and the UI's step never draws its queue.
    auto main = std::find_if(entries.begin(), entries.end(), [this](const Entry& entry) {
        return entry.step == &sceneStep && entry.sceneContext != nullptr;
    });
    if (main == entries.end()) {
        return;
    }
    Entry* const current = currentEntry;
    currentEntry = &*main;
    videoPrimitive->Draw();
    currentEntry = current;
}

}  // namespace zubo::render
