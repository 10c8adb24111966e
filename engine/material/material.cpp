/*
 * Handles a material's lifetime, naming, size estimate and macro merging, while the default
 * instance holds the macros. Release and TryAddRef share one atomic count, which decides when the
 * material is handed to its host or deleted.
 */
#include "engine/material/material.h"

#include <cstring>

#include "engine/material/i_material_host.h"
#include "engine/render/shader_macro.h"

namespace zubo::render {

Material::Material(IRenderer& renderer, IMaterialHost* host)
    : renderer(renderer), host(host), instance(renderer, host, this) {}

Material::~Material() = default;

void Material::SetResName(std::string path) {
    // Must come before the move, which gives the path's contents away.
    resource.Rename(path);
    resName = std::move(path);
}

Material* Material::FromResource(common::AsyncData* loaded) { return Resource::OwnerOf(loaded); }

void Material::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    if (host != nullptr) {
        host->DestroyMaterial(this);
    } else {
        delete this;
    }
}

// A failed exchange reloads the count, so the loop tests for 0 again before retrying and cannot
// revive a material whose count has reached 0.
bool Material::TryAddRef() {
    int32_t count = references.load(std::memory_order_acquire);
    while (count != 0) {
        if (references.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) {
            return true;
        }
    }
    return false;
}

uint32_t Material::GetMemSize() {
    memSize = static_cast<uint32_t>(sizeof(Material)) + instance.GetMemSize();
    return memSize;
}

void Material::SetName(const char* text) {
    std::strncpy(name, text != nullptr ? text : "", sizeof(name) - 1);
    // strncpy writes no terminator when the text fills the space it is given.
    name[sizeof(name) - 1] = '\0';
}

void Material::MergeMacrosFrom(const Material& other) {
    ShaderMacro* own = instance.GetMacros();
    ShaderMacro* theirs = other.instance.GetMacros();
    if (own == nullptr || theirs == nullptr) {
        return;
    }
    ShaderMacro::Pairs pairs;
    theirs->GetMacroPairs(pairs);
    // The last pair is the material usage, which is no declared macro.
    pairs.pop_back();
    for (const auto& [key, value] : pairs) {
        // Declaring marks the set changed, so its define text and hash take the new macros at once.
        own->AddMacro(key.c_str(), value.c_str());
    }
}

}  // namespace zubo::render
