#pragma once

namespace zubo::python::render_module {

// Creates the module "render": its functions, its script types, its constants and the texture
// format descriptors. A failure leaves a script exception. Interpreter lock held.
void InitRenderModule();

}  // namespace zubo::python::render_module
