#pragma once

#include <string>
#include <vector>

#include "engine/world/i_terrain_module.h"
#include "engine/world/scene_macro.h"

namespace zubo::world::testing {

// A terrain that notes what the scene tells it.
class RecordingTerrain final : public ISceneTerrain {
public:
    float GetProgress() const override { return 1.0f; }
    void SetLodDistance(int32_t level, float distance) override {
        calls.push_back("lod " + std::to_string(level) + " " + std::to_string(distance));
    }
    void AddChunkLod(const int32_t triple[3]) override {
        calls.push_back("chunk " + std::to_string(triple[0]) + "," + std::to_string(triple[1]) + "," +
                        std::to_string(triple[2]));
    }
    void SetRenderQuality(int32_t quality) override { calls.push_back("quality " + std::to_string(quality)); }
    void ApplySceneMacros(const SceneMacro*, uint32_t count) override {
        calls.push_back("macros " + std::to_string(count));
    }
    void SetVisible(bool on) override { calls.push_back(on ? "visible" : "hidden"); }
    std::vector<std::string> calls;
};

}  // namespace zubo::world::testing
