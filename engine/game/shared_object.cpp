#include "engine/game/shared_object.h"

#include "engine/game/shared_object_mgr.h"

namespace zubo {

void SharedObject::Release() {
    if (SharedObjectMgr* manager = owner.load(std::memory_order_acquire); manager != nullptr) {
        manager->ReleaseShared(this);
    } else if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

}  // namespace zubo
