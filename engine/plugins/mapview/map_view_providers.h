#pragma once

// The providers through which dynamic textures show a map view's pixels: one for the Direct3D 9 device,
// one for GL's pixel buffers. Each points at its view without owning it; once the view is gone it has no
// picture. A copy holds the view and its lock while it reads, on whichever thread the texture updates.

#include <memory>

#include "engine/zbdyntex/frame_provider.h"

namespace zubo::mapview {

class MapViewWin32;

template <typename Kind>
class MapViewProvider final : public Kind {
public:
    explicit MapViewProvider(std::weak_ptr<MapViewWin32> view) : view(std::move(view)) {}

protected:
    dyntex::LockedFrame LockFrame() override;

private:
    std::weak_ptr<MapViewWin32> view;
};

using MyDataProviderDX9 = MapViewProvider<dyntex::FrameProviderDX9>;
using MyDataProviderPBO = MapViewProvider<dyntex::FrameProviderPBO>;

extern template class MapViewProvider<dyntex::FrameProviderDX9>;
extern template class MapViewProvider<dyntex::FrameProviderPBO>;

}  // namespace zubo::mapview
