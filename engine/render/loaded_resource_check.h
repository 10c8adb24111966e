#pragma once

#include <cstdint>

namespace zubo::render {

// The shared resources the renderer hands out only once loaded.
enum class LoadedResourceKind { Material, MaterialGroup, TextureGroup };

// The load state of a loaded resource.
inline constexpr int32_t kResourceLoaded = 2;

// True for the loaded state; otherwise logs "Material [%s] is not loaded(%d, %d)." (or "MaterialGroup",
// "TextureGroup") with the name, the state and the status word that follows it, and answers false.
bool CheckResourceLoaded(LoadedResourceKind kind, const char* name, int32_t state, int32_t status);

}  // namespace zubo::render
