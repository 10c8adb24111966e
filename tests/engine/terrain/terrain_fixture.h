// The terrain object's suites: a terrain folder written by Python (tests/fixtures/terrain/make_terrain_folder.py)
// served as the resource files, a world scene, the real asynchronous loader, the recording device and a
// renderer that makes stand-in techniques, materials, textures and real draw items.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/terrain/async_chunk_loading.h"
#include "engine/terrain/terrain.h"
#include "engine/terrain/terrain_module_values.h"
#include "engine/terrain/terrain_system.h"
#include "engine/world/scene/scene.h"
#include "tests/engine/python/binding/render/device_owner.h"
#include "tests/engine/terrain/named_textures.h"
#include "tests/engine/terrain/terrain_renderer.h"
#include "tests/support/null_world.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::terrain::testing {

// The ground's chunks are 4 cells of 2 units; chunk (column, row) is centred on ChunkCentre.
constexpr float kGroundChunk = 8.0f;
inline Vector3 ChunkCentre(int32_t column, int32_t row) {
    return {static_cast<float>(column) * kGroundChunk, 0.0f, static_cast<float>(row) * kGroundChunk};
}

// Writes the terrain "<folder>/<base>" with the options of make_terrain_folder.py; false when Python failed.
inline bool WriteTerrainFolder(const std::string& folder, const std::string& base, const std::string& options = "") {
    const std::string command =
        std::string(ZUBO_TERRAIN_PYTHON) + " " ZUBO_TERRAIN_FOLDER_SCRIPT " " + folder + " " + base + " " + options;
    return std::system(command.c_str()) == 0;
}

// Everything a terrain of a scene needs, over the folder's files.
class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        TerrainSystem::Instance().Reset();
        devices.device = &device;
        SetEngineInterface(EngineInterface::kWorld, static_cast<world::IWorld*>(&worldStandIn));
        SetEngineInterface(EngineInterface::kD3DDevice, static_cast<device::ID3DDevice*>(&devices));
        SetEngineInterface(EngineInterface::kAsyncLoader, static_cast<game::IAsyncLoader*>(&loader));
    }
    void TearDown() override {
        if (terrain != nullptr)
            terrain->Release();
        terrain = nullptr;
        scene.reset();
        loader.Stop();
        SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
        SetEngineInterface(EngineInterface::kD3DDevice, nullptr);
        SetEngineInterface(EngineInterface::kWorld, nullptr);
        TerrainSystem::Instance().Reset();
    }

    // The terrain "land" of the folder, loaded as a scene loads it; null when it does not load. The loader's
    // worker runs: a test that stops it holds the loads queued.
    Terrain* Load(const std::string& base = "land") {
        loader.Start(nullptr);
        terrain = static_cast<Terrain*>(TerrainSystem::Instance().LoadTerrain(base.c_str(), *scene));
        return terrain;
    }
    // Updates the terrain until its tasks are done (a few seconds at most).
    bool Drain() {
        for (int i = 0; i < 5000; ++i) {
            terrain->Update();
            if (terrain->GetLoadingTasks().empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    zubo::testing::ScratchFolder folder{"terrain-object"};
    zubo::testing::ResFolderFiles files{folder.Path().c_str()};
    zubo::testing::RecordingDevice device;
    python::testing::DeviceOwner devices;
    zubo::testing::NullWorld worldStandIn;
    TerrainRenderer renderer;
    NamedTextureScope textures;
    game::AsyncLoader loader;
    std::unique_ptr<world::Scene> scene = std::make_unique<world::Scene>(1, 2, 3);
    Terrain* terrain = nullptr;
};

}  // namespace zubo::terrain::testing
