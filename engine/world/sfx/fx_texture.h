#pragma once

#include <array>
#include <cstdint>

namespace zubo::render {
class IMaterial;
class ITexture;
class IVirtualTexture;
}  // namespace zubo::render

namespace zubo::world {

// The texture a description's "Texture" names, the area of it the effect draws (x, y, width, height in
// texture coordinates; the whole texture unless an atlas holds it), and the description's own material
// when its "DecalTech" names one. Descriptions are read on loader threads, so the renderer is asked on
// the main thread, the first time an effect of the description starts; both stay with the description.
// Main thread.
class FxTexture {
public:
    using Float4 = std::array<float, 4>;
    static constexpr uint32_t kThumbnailType = 2;

    FxTexture() = default;
    ~FxTexture();
    FxTexture(const FxTexture&) = delete;
    FxTexture& operator=(const FxTexture&) = delete;

    // Loads the texture once; later calls answer the first load's texture. An empty name loads
    // nothing; a texture the renderer cannot give logs "Failed to load fx's texture file %s!". A
    // technique ("file::technique") makes the description's material of it, with "SPRITE_PARTICLE"
    // on and, for a texture with a separate alpha, "SEPARATE_ALPHA_TEX" too.
    render::ITexture* Prepare(const char* name, const char* technique = nullptr);
    render::ITexture* GetTexture() const { return texture; }
    // Null unless the description names a technique the renderer gives.
    render::IMaterial* GetMaterial() const { return material; }
    const Float4& GetAtlasArea() const { return atlasArea; }
    bool IsPrepared() const { return prepared; }
    // The virtual texture's kind: 2 for a thumbnail, which weighs the projected sizes its users report.
    uint32_t GetVirtualType() const;
    // An effect's projected size ratio this frame, for a thumbnail; other kinds ignore it.
    void AddProjectedSize(float ratio);
    // Gives the texture and the material back; the next Prepare loads again.
    void Release();

private:
    void MakeMaterial(const char* technique);

    render::IVirtualTexture* virtualTexture = nullptr;
    // The virtual texture's, which holds the reference.
    render::ITexture* texture = nullptr;
    render::IMaterial* material = nullptr;
    Float4 atlasArea{0.0f, 0.0f, 1.0f, 1.0f};
    bool prepared = false;
};

}  // namespace zubo::world
