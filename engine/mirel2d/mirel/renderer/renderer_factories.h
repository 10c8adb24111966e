#pragma once

#include <functional>
#include <memory>

namespace mirel2d {

class IRenderer;
namespace hal {
class Renderer;
}

// Where the director gets its renderer and the device layer when it is made: the engine's UI
// module installs the real ones, tests recording ones. Without a factory the answer is null.
using RendererFactory = std::function<std::unique_ptr<IRenderer>()>;
using HalRendererFactory = std::function<std::unique_ptr<hal::Renderer>()>;

void setRendererFactory(RendererFactory factory);
std::unique_ptr<IRenderer> createRenderer();
void setHalRendererFactory(HalRendererFactory factory);
std::unique_ptr<hal::Renderer> createHalRenderer();

}  // namespace mirel2d
