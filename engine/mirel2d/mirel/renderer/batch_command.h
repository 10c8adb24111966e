#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/render_command.h"

namespace mirel2d {

class GLProgramState;
class Texture2D;
class TextureAtlas;

// Draws every quad in use of a texture atlas with the atlas's texture.
class BatchCommand : public RenderCommand {
public:
    BatchCommand() : RenderCommand(Type::BATCH_COMMAND) {}

    void init(float globalZOrder, GLProgramState* state, const BlendFunc& blend, TextureAtlas* atlas,
              const Mat4& modelView, uint32_t flags);
    // The program with its built-ins for the model-view, the blend function, every quad of the atlas.
    void execute() const;

    // The atlas's texture when the command was made.
    Texture2D* getTexture() const { return texture; }
    GLProgramState* getGLProgramState() const { return programState; }
    const BlendFunc& getBlendType() const { return blendType; }
    TextureAtlas* getTextureAtlas() const { return textureAtlas; }
    const Mat4& getModelView() const { return modelView; }

private:
    Texture2D* texture = nullptr;
    GLProgramState* programState = nullptr;
    BlendFunc blendType = BlendFunc::DISABLE;
    TextureAtlas* textureAtlas = nullptr;
    Mat4 modelView;
};

}  // namespace mirel2d
