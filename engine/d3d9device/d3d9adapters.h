#pragma once

#include <vector>

#include "engine/device/adapter_list.h"

namespace d3d9api {
class IDirect3D9;
}

namespace zubo::device {

// Fills the list with every adapter, its usable modes of at least 640 x 480 and its desktop mode's best match.
void EnumerateAdapters(d3d9api::IDirect3D9& direct3d, AdapterList& list);

// The index of the listed mode closest to the desktop mode: an equal size wins at once, else the smallest
// ratio of the two areas; 0 when no mode has the desktop's format.
uint32_t BestModeIndex(const DisplayMode& desktop, const std::vector<DisplayMode>& modes);

}  // namespace zubo::device
