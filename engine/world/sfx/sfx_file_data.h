#pragma once

#include <cstdint>
#include <memory>

#include "engine/game/shared_object.h"
#include "engine/world/sfx/sfx_base_data.h"

namespace zubo::world {

// The shared description of one effect file (resource type 35): the tree read from the file and its
// "music" side file. Immutable once loaded; every effect made from the file points into it.
class SfxFileData final : public SharedObject {
public:
    static constexpr uint32_t kResourceType = 35;

    SfxFileData() : SharedObject(kResourceType) {}

    // Reads the file its name gives, or the fallback effect file when it is missing; 0 when a tree
    // was read, -1 when none could be. Loader threads or the main thread.
    int32_t Load() override;

    // Null until loaded.
    const FxGroupData* GetRoot() const { return root.get(); }
    // The object and its tree.
    uint32_t GetMemSize() const {
        return static_cast<uint32_t>(sizeof(SfxFileData)) + (root != nullptr ? root->GetMemSize() : 0);
    }
    // Drops the tree; the object stays, empty.
    void FreeTree() { root.reset(); }

private:
    std::unique_ptr<FxGroupData> root;
};

}  // namespace zubo::world
