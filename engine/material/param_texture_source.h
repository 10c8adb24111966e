#pragma once

namespace zubo::render {

class VirtualTextureMgr;

// The virtual-texture manager whose references texture values hold: the process's unless another
// is installed (null restores the process's).
VirtualTextureMgr& GetParamTextureSource();
void SetParamTextureSource(VirtualTextureMgr* manager);

}  // namespace zubo::render
