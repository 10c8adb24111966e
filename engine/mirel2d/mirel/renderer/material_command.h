#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/render_command.h"

namespace mirel2d {

class GLProgramState;
class Texture2D;

// What quad and triangles commands share: up to four textures, a program state and a blend
// function, hashed into a material id. The renderer draws neighbours of one nonzero id at once.
class MaterialCommand : public RenderCommand {
public:
    static constexpr int kTextureUnits = 4;
    using TextureUnits = std::array<Texture2D*, kTextureUnits>;

    uint32_t getMaterialID() const { return materialID; }
    Texture2D* getTexture(int unit) const { return textures.at(static_cast<size_t>(unit)); }
    GLProgramState* getGLProgramState() const { return programState; }
    const BlendFunc& getBlendType() const { return blendType; }
    const Mat4& getModelView() const { return modelView; }
    // Vertices placed by their model-view already (the renderer's joined quads): drawn as they are.
    bool isPlaced() const { return placed; }
    void setPlaced(bool value) { placed = value; }
    // Binds the textures (unit 3 down to 0), sets the blend function and applies the program state.
    void useMaterial() const;
    // The bytes the material id hashes: the program's identity, the blend factors, the four
    // textures' identities, then the state's values; false when a value cannot be written.
    bool getMaterialKey(std::vector<uint8_t>* key) const;

protected:
    explicit MaterialCommand(Type type) : RenderCommand(type) {}

    // Stores the inputs and recomputes the id when one differs, the state's values changed, or
    // always is set.
    void setMaterial(const TextureUnits& units, GLProgramState* state, const BlendFunc& blend, bool always);
    // Unit 0 gets the texture. A texture with an alpha atlas draws with the state's separate-alpha
    // companion when it has one (the atlas in unit 0 for an alpha-only program, else unit 1);
    // without a companion the atlas goes to unit 1 when alphaWithoutCompanion is set.
    static TextureUnits unitsForTexture(Texture2D* texture, GLProgramState** state, bool alphaWithoutCompanion);

    Mat4 modelView;
    bool placed = false;

private:
    void generateMaterialID();

    uint32_t materialID = 0;
    TextureUnits textures{};
    GLProgramState* programState = nullptr;
    BlendFunc blendType = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace mirel2d
