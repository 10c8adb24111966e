#pragma once

// UI textures over the engine's script textures, for `cc.Texture2D.createWithITexture`.
#include <Python.h>

#include "engine/pymirel/cc/cc_engine_textures.h"

namespace mirel2d {
class Texture2D;
}

namespace zubo::mirelui {

// A render.texture's ordinary 2D texture as a new autoreleased UI texture sharing its device
// texture; null with the TypeError that says what the object lacks.
mirel2d::Texture2D* TextureOfScriptTexture(PyObject* object, pymirel::EngineTextureUse use);

}  // namespace zubo::mirelui
