#include "engine/render/render_overrides.h"

#include <algorithm>
#include <cstring>

#include "engine/render/i_texture.h"

namespace zubo::render {

RenderOverrides::~RenderOverrides() {
    for (auto& [id, texture] : textures) {
        texture->Release();
    }
}

void RenderOverrides::SetTexture(uint32_t id, ITexture* texture) {
    auto at = std::lower_bound(textures.begin(), textures.end(), id,
                               [](const auto& entry, uint32_t key) { return entry.first < key; });
    const bool found = at != textures.end() && at->first == id;
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (found) {
        at->second->Release();
        if (texture != nullptr) {
            at->second = texture;
        } else {
            textures.erase(at);
        }
    } else if (texture != nullptr) {
        textures.insert(at, {id, texture});
    }
}

void RenderOverrides::SetMatrix(uint32_t id, const float* matrix) {
    auto at = std::find_if(matrices.begin(), matrices.end(), [id](const auto& entry) { return entry.first == id; });
    if (at == matrices.end()) {
        at = matrices.insert(matrices.end(), {id, Matrix{}});
    }
    std::memcpy(at->second.data(), matrix, sizeof(Matrix));
}

bool RenderOverrides::GetTexture(uint32_t id, ITexture** out) const {
    for (const auto& [key, texture] : textures) {
        if (key == id) {
            *out = texture;
            return true;
        }
    }
    return false;
}

bool RenderOverrides::GetMatrix(uint32_t id, float* out) const {
    for (const auto& [key, matrix] : matrices) {
        if (key == id) {
            std::memcpy(out, matrix.data(), sizeof(Matrix));
            return true;
        }
    }
    return false;
}

}  // namespace zubo::render
