#pragma once

#include <cstdint>

#include "engine/game/async_data.h"

namespace zubo::render {

// The face a shared object shows the asynchronous loader: started, it loads on the calling thread
// (the loader's tasks load it in the background); it is finished once loaded or failed, and its
// last release goes to the owner.
template <typename Owner>
class OwnedResource : public common::AsyncData {
public:
    explicit OwnedResource(Owner& owner, const common::SharedString& name = {}) : AsyncData(name), owner(owner) {}

    int32_t GetProgress() override {
        const int32_t state = GetState();
        return state == kLoaded || state == kFailed ? GetResult() : 1;
    }
    void Start() override { SyncLoad(); }
    void Release() override { owner.Release(); }

    // The owner behind a resource the loader handed out; null for any other resource.
    static Owner* OwnerOf(common::AsyncData* loaded) {
        auto* face = dynamic_cast<OwnedResource*>(loaded);
        return face != nullptr ? &face->owner : nullptr;
    }

    Owner& owner;
};

}  // namespace zubo::render
