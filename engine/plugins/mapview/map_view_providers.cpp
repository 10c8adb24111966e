#include "engine/plugins/mapview/map_view_providers.h"

#include "engine/plugins/mapview/map_view_win32.h"

namespace zubo::mapview {

template <typename Kind>
dyntex::LockedFrame MapViewProvider<Kind>::LockFrame() {
    std::shared_ptr<MapViewWin32> held = view.lock();
    if (held == nullptr) {
        return {};
    }
    dyntex::LockedFrame locked = held->LockPixels();
    // The view stays until its lock is given back: the frame's keep goes after its lock.
    locked.keep = std::move(held);
    return locked;
}

template class MapViewProvider<dyntex::FrameProviderDX9>;
template class MapViewProvider<dyntex::FrameProviderPBO>;

}  // namespace zubo::mapview
