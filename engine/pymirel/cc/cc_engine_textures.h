#pragma once

// The bridge from the engine's script textures to UI textures: the UI module, which knows both,
// installs it; `cc.Texture2D.createWithITexture` calls it.
#include <Python.h>

namespace mirel2d {
class Texture2D;
}

namespace zubo::pymirel {

// What the UI texture is for: a render target also needs an engine texture of usage 0 or 1.
enum class EngineTextureUse { kSampled, kRenderTarget };

// A new autoreleased UI texture over the object's engine texture; null with a TypeError set.
using EngineTextureBridge = mirel2d::Texture2D* (*)(PyObject* object, EngineTextureUse use);

void SetEngineTextureBridge(EngineTextureBridge bridge);

// The installed bridge's texture, or null with the TypeError of an object that is no engine texture.
mirel2d::Texture2D* TextureOfEngineTexture(PyObject* object, EngineTextureUse use);

}  // namespace zubo::pymirel
