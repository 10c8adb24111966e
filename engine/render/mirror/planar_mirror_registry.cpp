/*
 * Keeps the active mirrors as plain pointers without duplicates and draws them in that order with
 * one shared render step.
 */
#include "engine/render/mirror/planar_mirror_registry.h"

#include <algorithm>

#include "engine/render/mirror/planar_mirror.h"
#include "engine/render/mirror/reflection_render_step.h"

namespace zubo::render {

PlanarMirrorRegistry& PlanarMirrorRegistry::Instance() {
    static PlanarMirrorRegistry registry;
    return registry;
}

bool PlanarMirrorRegistry::Add(PlanarMirror* mirror) {
    if (mirror == nullptr || std::find(mirrors.begin(), mirrors.end(), mirror) != mirrors.end()) {
        return false;
    }
    mirrors.push_back(mirror);
    return true;
}

bool PlanarMirrorRegistry::Remove(PlanarMirror* mirror) {
    const auto found = std::find(mirrors.begin(), mirrors.end(), mirror);
    if (found == mirrors.end()) {
        return false;
    }
    mirrors.erase(found);
    return true;
}

void PlanarMirrorRegistry::RenderAll() {
    if (services == nullptr) {
        return;
    }
    ReflectionRenderStep step(*services);
    for (PlanarMirror* mirror : mirrors) {
        if (!mirror->GetFlag()) {
            // A disabled mirror stays due, so its first enabled frame refreshes the target even
            // when nothing is in view.
            mirror->SetRedraw(true);
        } else {
            step.SetMirror(mirror);
            // Begin returns whether it drew, which forces the next frame: after objects leave the
            // view, one more pass clears their old image, returns false and ends the redraws.
            mirror->SetRedraw(step.Begin(mirror->NeedsRedraw()));
        }
        mirror->Clear();
    }
}

}  // namespace zubo::render
