/*
 * Turns the calls a scene makes on its terrain into lines of text, so a test can compare both
 * their order and their arguments. The module hands out its own terrain member for any file name,
 * so calls from repeated loads gather in one list, and the module must outlive the scene's use of
 * that pointer.
 */
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/world/space/i_terrain_module.h"
#include "engine/world/space/scene_macro.h"

namespace zubo::world::testing {

// A terrain that notes what the scene tells it.
class RecordingTerrain final : public ISceneTerrain {
public:
    float GetProgress() const override { return 1.0f; }
    void SetLodDistance(int32_t level, float distance) override {
        // std::to_string writes a float with six decimals: level 2 at 50 reads "lod 2 50.000000".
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
    int32_t AddViewer() override {
        calls.push_back("add viewer");
        // Ids start at 101 and are not reused, as removing a viewer leaves the counter alone.
        return ++viewers;
    }
    bool RemoveViewer(int32_t id) override {
        calls.push_back("remove viewer " + std::to_string(id));
        return true;
    }
    void UpdateViewer(int32_t id, const Vector3&, float range) override {
        // A range beyond int's (an unbounded viewer) reads as x86's conversion gives it.
        const bool fits = range >= -2147483648.0f && range < 2147483648.0f;
        // The fraction is cut off: 35.9 reads 35. Converting a float outside int's range is
        // undefined in C++, so 2147483648 and up, and NaN, read -2147483648 instead.
        calls.push_back("update viewer " + std::to_string(id) + " " +
                        std::to_string(fits ? static_cast<int>(range) : std::numeric_limits<int>::min()));
    }
    int32_t viewers = 100;
    std::vector<std::string> calls;
};

// The terrain module of a streamed scene: every terrain file gives the one recording terrain.
class StreamingTerrainModule final : public ITerrainModule {
public:
    ISceneTerrain* LoadTerrain(const char*, Scene&) override { return &terrain; }
    void SetSamplerFilter(uint32_t, uint32_t) override {}
    void SetWaterTechType(int32_t) override {}
    RecordingTerrain terrain;
};

}  // namespace zubo::world::testing
