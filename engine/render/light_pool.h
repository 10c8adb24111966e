#pragma once

#include <cstdint>
#include <set>

#include "engine/render/i_light_base.h"

namespace zubo::render {

class LightBase;

// Makes and destroys every render light of the process.
class LightPool {
public:
    static constexpr size_t kMaxLights = 0x10000;

    static LightPool& Instance();

    LightPool() = default;
    ~LightPool();
    LightPool(const LightPool&) = delete;
    LightPool& operator=(const LightPool&) = delete;

    // Kind 1 point, 2 spot, 3 direction; null for other kinds and once 65536 lights live. A new
    // point light takes the pool's default reference colour.
    LightBase* CreateLight(uint32_t kind);
    void DestroyLight(LightBase* light);
    // Later lights take it; existing ones keep theirs.
    void SetDefaultPointLightRef(const LightVec4& value) { defaultPointLightRef = value; }
    size_t GetCount() const { return lights.size(); }

private:
    std::set<LightBase*> lights;
    LightVec4 defaultPointLightRef{};
};

}  // namespace zubo::render
