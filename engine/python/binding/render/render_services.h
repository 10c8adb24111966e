#pragma once

namespace zubo::render {
class IRenderer;
}

namespace zubo::python::render_module {

// The renderer ("IRenderer_1.49" as the host looked it up); null after raising RuntimeError
// "IRenderer_1.49 is not available" when nobody published it.
render::IRenderer* RequireRenderer();

}  // namespace zubo::python::render_module
