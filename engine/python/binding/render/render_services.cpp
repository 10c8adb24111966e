/*
 * Fetches the renderer through the script interface lookup, so the function families share one
 * check and one error.
 */
#include "engine/python/binding/render/render_services.h"

#include "engine/python/script_interfaces.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::python::render_module {

render::IRenderer* RequireRenderer() { return RequireScriptInterface<render::IRenderer>(ScriptInterface::kRenderer); }

}  // namespace zubo::python::render_module
