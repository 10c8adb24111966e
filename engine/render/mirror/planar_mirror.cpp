/*
 * Implements a mirror that is its own scene context: Update derives the reflected camera and the
 * texture matrix from a plane and a view, while the target functions manage the texture it is
 * drawn into. Texture and target are made and released together, with a null texture and id 0
 * standing for none. The registry holds the mirror by plain pointer between SetActive calls.
 */
#include "engine/render/mirror/planar_mirror.h"

#include <algorithm>

#include "engine/render/i_texture.h"
#include "engine/render/mirror/mirror_matrices.h"
#include "engine/render/mirror/mirror_services.h"
#include "engine/render/mirror/planar_mirror_registry.h"

namespace zubo::render {
namespace {

constexpr uint32_t kQualityLevels = 3;

}  // namespace

PlanarMirror* PlanarMirror::Create() {
    IMirrorServices* services = PlanarMirrorRegistry::Instance().GetServices();
    return services != nullptr ? new PlanarMirror(*services) : nullptr;
}

PlanarMirror::PlanarMirror(IMirrorServices& services) : services(services), camera(services.CreateCamera()) {
    SetCamera(camera.get());
    CreateTarget();
}

PlanarMirror::~PlanarMirror() {
    // Leaves the registry first, so that RenderAll cannot reach a destroyed mirror; for an
    // inactive mirror this does nothing.
    PlanarMirrorRegistry::Instance().Remove(this);
    ReleaseTarget();
}

void PlanarMirror::SetQuality(uint32_t level) {
    if (level >= kQualityLevels) {
        return;
    }
    quality = level;
    // CreateTarget returns at once while a texture exists, so the old one must go before the new
    // size can take effect.
    ReleaseTarget();
    CreateTarget();
}

void PlanarMirror::SetParamA(const float values[4]) { std::copy(values, values + 4, paramA.begin()); }

void PlanarMirror::GetParamA(float out[4]) { std::copy(paramA.begin(), paramA.end(), out); }

void PlanarMirror::SetParamB(const float values[4]) { std::copy(values, values + 4, paramB.begin()); }

void PlanarMirror::GetParamB(float out[4]) { std::copy(paramB.begin(), paramB.end(), out); }

void PlanarMirror::Update(const float given[4], const zubo::Matrix& view, const zubo::Matrix& projection) {
    std::copy(given, given + 4, plane.begin());
    reflection = MakeReflectionMatrix(plane.data());
    // Vectors are rows, so the leftmost matrix applies first: a world point is mirrored in the
    // plane, then seen by the camera.
    reflectedView = reflection * view;
    textureMatrix = reflectedView * projection * TextureBiasMatrix();
    if (camera) {
        camera->SetProjectionMatrix(projection);
        camera->SetViewMatrix(reflectedView);
    }
}

void PlanarMirror::SetActive(bool active) {
    if (active) {
        PlanarMirrorRegistry::Instance().Add(this);
    } else {
        PlanarMirrorRegistry::Instance().Remove(this);
    }
}

void PlanarMirror::EnableTarget(bool enable) {
    if (enable) {
        CreateTarget();
    } else {
        ReleaseTarget();
    }
}

void PlanarMirror::CreateTarget() {
    if (texture != nullptr) {
        return;
    }
    uint32_t backWidth = 0;
    uint32_t backHeight = 0;
    services.GetBackBufferSize(backWidth, backHeight);
    const ReflectionTargetSize size = GetReflectionTargetSize(backWidth, backHeight, quality);
    texture = services.CreateTargetTexture(kTargetName, size.width, size.height);
    if (texture == nullptr) {
        return;
    }
    targetId = services.CreateTarget(kTargetName, texture, image::PixelFormat::D24S8);
}

void PlanarMirror::ReleaseTarget() {
    // The target goes before the texture it draws into. Resetting both members makes a second call
    // harmless and lets CreateTarget start afresh.
    if (targetId != 0) {
        services.ReleaseTarget(targetId);
        targetId = 0;
    }
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
}

}  // namespace zubo::render
