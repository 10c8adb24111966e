#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/i_d3d_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirelui/mirel_ui.h"
#include "engine/render/render_step.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "engine/world/interface/i_world.h"
#include "tests/support/kept_options.h"
#include "tests/support/null_game.h"
#include "tests/support/null_renderer.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

// The UI module's object among recording stand-ins: a game of a given window size and
// configuration, the device service over the recording device, and an engine renderer that hands
// out screen views and keeps the custom steps of a frame for the test to run, as the renderer
// runs them while it draws the frame.
namespace zubo::mirelui::stage {

using Journal = std::vector<std::string>;

class WindowGame final : public zubo::testing::NullGame {
public:
    void GetWindowClientSize(int32_t* outWidth, int32_t* outHeight) override {
        *outWidth = width;
        *outHeight = height;
    }
    utils::XmlDocHandle* GetConfig() override { return config.Get() != nullptr ? &config : nullptr; }

    int32_t width = 320;
    int32_t height = 240;
    utils::XmlDocHandle config;
};

class DeviceService final : public device::ID3DDevice {
public:
    explicit DeviceService(device::ZuboDevice* device) : device(device) {}
    bool SetDeviceMode(const device::DeviceMode&) override { return true; }
    const device::DeviceMode& GetDeviceMode() override { return mode; }
    device::IDeviceLayer* GetDeviceLayer() override { return nullptr; }
    device::ZuboDevice* GetDevice() const override { return device; }
    void AddDeviceCallback(render::IDeviceCallback* callback) override { callbacks.push_back(callback); }
    void RemoveDeviceCallback(render::IDeviceCallback* callback) override {
        callbacks.erase(std::remove(callbacks.begin(), callbacks.end(), callback), callbacks.end());
    }

    device::ZuboDevice* device;
    device::DeviceMode mode;
    std::vector<render::IDeviceCallback*> callbacks;
};

// Screen views 1, 2, ... while freeViews lasts; each custom step is noted and kept.
class LayerRenderer final : public zubo::testing::NullRenderer {
public:
    explicit LayerRenderer(Journal* journal) : journal(journal) {}
    uint8_t CreateScreenView() override {
        if (freeViews == 0) {
            return 0;
        }
        --freeViews;
        return ++lastView;
    }
    void ReleaseView(uint8_t id) override {
        released.push_back(id);
        ++freeViews;
    }
    void AddCustomStep(std::shared_ptr<render::ICustomStep> step) override {
        journal->push_back("ui step");
        steps.push_back(std::move(step));
    }

    Journal* journal;
    int freeViews = 8;
    uint8_t lastView = 0;
    std::vector<uint8_t> released;
    std::vector<std::shared_ptr<render::ICustomStep>> steps;
};

// A world scene that notes each draw into a view: "<name> view <id> <x>,<y> <w>x<h> <min>-<max> <shadow> <scale>".
class JournalScene final : public world::IScene {
public:
    JournalScene(std::string name, Journal* journal) : name(std::move(name)), journal(journal) {}
    void StopSounds() override {}
    void RenderCustomStep(uint8_t view, const world::SceneViewport& viewport, int32_t shadow, float scale) override {
        char text[160];
        std::snprintf(text, sizeof(text), "%s view %u %d,%d %dx%d %g-%g %d %g", name.c_str(), view, viewport.x,
                      viewport.y, viewport.width, viewport.height, viewport.minDepth, viewport.maxDepth, shadow, scale);
        journal->push_back(text);
    }

    std::string name;
    Journal* journal;
};

// A layer's scene as a script's layer reads it: the scene, or none once it is gone.
class StageLayerScene final : public ILayerScene {
public:
    explicit StageLayerScene(world::IScene* scene) : scene(scene) {}
    world::IScene* CurrentScene() override { return scene; }
    world::IScene* scene;
};

inline std::shared_ptr<StageLayerScene> LayerOf(world::IScene* scene) {
    return std::make_shared<StageLayerScene>(scene);
}

class UiModuleStage : public ::testing::Test {
protected:
    UiModuleStage() : service(&device), renderer(&journal) { device.answers.deviceType = device::kDeviceTypeOpenGLES; }
    void SetUp() override {
        SetEngineInterface(EngineInterface::kGame, static_cast<game::IGame*>(&game));
        SetEngineInterface(EngineInterface::kD3DDevice, static_cast<device::ID3DDevice*>(&service));
        SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(&renderer));
    }
    void TearDown() override {
        ui.Shutdown();
        ui.SetEnabled(true);
        ui.SetMouseAsTouch(true);
        ClearEngineInterfaces();
        mirel2d::uiSwitches() = mirel2d::UISwitches();
    }

    // Loads the options from the configuration text, which the game then hands out.
    void Configure(const std::string& text) {
        ASSERT_TRUE(game.config.LoadBuffer(text.data(), text.size()));
        utils::ZuboConfigItemRegistry::Instance().LoadAll(game.config);
    }

    // One frame as the game runs it, then the renderer's run of the steps it was handed.
    void Frame(bool requestDraw = true) {
        ui.Update();
        ui.PostUpdate();
        if (ui.IsEnabled()) {
            ui.PrePostProcess();
            if (requestDraw) {
                ui.RequestDraw();
            }
            ui.Render();
            ui.PostDraw();
        }
        for (const auto& step : renderer.steps) {
            step->Render();
        }
        renderer.steps.clear();
    }

    zubo::testing::KeptOptions options;
    zubo::testing::EngineWideLog log;
    Journal journal;
    WindowGame game;
    zubo::testing::RecordingDevice device;
    DeviceService service;
    LayerRenderer renderer;
    MirelUI& ui = MirelUI::Instance();
};

}  // namespace zubo::mirelui::stage
