#pragma once

#include <string>

namespace zubo::render {
class ITexture;
}

namespace zubo::terrain {

// A texture a chunk names. The name is kept even when the texture does not load, so that saving the
// chunk again loses nothing. Loads run where the chunk is read, on loader workers too.
class ChunkTexture {
public:
    ChunkTexture() = default;
    ChunkTexture(const ChunkTexture&) = delete;
    ChunkTexture& operator=(const ChunkTexture&) = delete;
    ~ChunkTexture() { Clear(); }

    // Loads the named texture in place of the held one; false when it does not load.
    bool Load(const char* textureName);
    void Clear();

    const std::string& GetName() const { return name; }
    render::ITexture* Get() const { return texture; }
    bool HasName() const { return !name.empty(); }

private:
    std::string name;
    render::ITexture* texture = nullptr;
};

// Where chunk textures come from: the renderer (texture load with -3, 0, 0), or what a test installs.
using ChunkTextureLoader = render::ITexture* (*)(const char* name);
void SetChunkTextureLoader(ChunkTextureLoader loader);

}  // namespace zubo::terrain
