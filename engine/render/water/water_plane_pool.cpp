/*
 * Keeps reflection entries, each with a mirror and a refraction target, for reuse: Take hands out
 * the next one, creating it only when all are in use, and Rewind makes them available again.
 */
#include "engine/render/water/water_plane_pool.h"

#include "engine/render/i_texture.h"
#include "engine/render/mirror/mirror_services.h"
#include "engine/render/mirror/planar_mirror.h"

namespace zubo::render {

WaterReflectionEntry::WaterReflectionEntry(IMirrorServices& services)
    : services(services), mirror(new PlanarMirror(services)) {
    refraction = services.CreateTargetTexture(kRefractionName, kRefractionSize, kRefractionSize);
    if (refraction != nullptr) {
        targetId = services.CreateTarget(kRefractionName, refraction, image::PixelFormat::D16);
    }
}

WaterReflectionEntry::~WaterReflectionEntry() {
    // An id of 0 means no target was made. The target goes before the texture it draws into.
    if (targetId != 0) {
        services.ReleaseTarget(targetId);
    }
    if (refraction != nullptr) {
        refraction->Release();
    }
    mirror->Release();
}

WaterReflectionEntry* WaterPlanePool::Take() {
    if (used == entries.size()) {
        entries.push_back(std::make_unique<WaterReflectionEntry>(services));
    }
    return entries[used++].get();
}

// Mirrors are cleared but the entries stay, so later Takes need no new targets.
void WaterPlanePool::Rewind() {
    for (const auto& entry : entries) {
        entry->GetMirror()->Clear();
    }
    used = 0;
}

void WaterPlanePool::Clear() {
    entries.clear();
    used = 0;
}

}  // namespace zubo::render
