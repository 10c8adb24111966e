#include "engine/render/d3d_device.h"
#include "engine/render/i_device_back_ends.h"
#include "engine/render/renderer.h"

namespace zubo::render {

// A script's id that names no context is refused by the context manager, which logs it.
void Renderer::SetThreadContext(int32_t context) { owner.GetBackEnds().MakeCurrent(static_cast<uint32_t>(context)); }

int32_t Renderer::GetThreadContext() { return static_cast<int32_t>(owner.GetBackEnds().GetCurrentContext()); }

}  // namespace zubo::render
