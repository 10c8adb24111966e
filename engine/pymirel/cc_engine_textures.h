#pragma once

// The bridge from the engine's script textures to UI textures: the UI module, which knows both,
// installs it; `cc.Texture2D.createWithITexture` calls it.
#include <Python.h>

namespace mirel2d {
class Texture2D;
}

namespace zubo::pymirel {

// A new autoreleased UI texture over the object's engine texture; null with a TypeError set.
using EngineTextureBridge = mirel2d::Texture2D* (*)(PyObject* object);

void SetEngineTextureBridge(EngineTextureBridge bridge);

}  // namespace zubo::pymirel
