#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_grid3d.h"
#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/actions/action_tiled_grid.h"
#include "engine/mirel2d/mirel/actions/transition_fade.h"
#include "engine/mirel2d/mirel/actions/transition_move.h"
#include "engine/mirel2d/mirel/base/clock.h"
#include "engine/mirel2d/mirel/nodes/node_grid.h"
#include "engine/mirel2d/mirel/nodes/progress_timer.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "tests/support/temp_path.h"
#include "tests/engine/mirelui/ui_scene_device.h"

namespace zubo::mirelui {
namespace {

// Grids, progress timers and transitions on the device, the director on a clock the test moves.
class UiGridProgressPixels : public UiSceneDevice {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        Start(false);
        mirel2d::setClockSource([this](double& milliseconds) {
            milliseconds = clock;
            return true;
        });
        actions = mirel2d::ActionManager::create();
        director->setActionManager(actions);
    }
    void TearDown() override {
        // The manager lets go of its targets only when told to.
        if (actions != nullptr) {
            actions->removeAllActions();
        }
        Stop();
        mirel2d::setClockSource(nullptr);
    }

    void logic(double milliseconds) {
        clock += milliseconds;
        director->updateLogic();
    }

    // A running scene of a node grid over the window's picture.
    mirel2d::NodeGrid* gridScene() {
        mirel2d::Scene* scene = mirel2d::Scene::create();
        mirel2d::NodeGrid* grid = mirel2d::NodeGrid::create();
        grid->addChild(Placed("wave.png", 0, 0));
        scene->addChild(grid);
        director->runWithScene(scene);
        logic(0);
        return grid;
    }

    // The mesh as the grid draws it, in the 3D projection, for numpy.
    std::string meshFile(const mirel2d::Grid3D& grid) {
        director->setProjection(mirel2d::Director::Projection::_3D);
        const mirel2d::Mat4 projection = director->getMatrix(mirel2d::Director::MATRIX_STACK_TYPE::PROJECTION);
        director->setProjection(mirel2d::Director::Projection::_2D);
        const std::string path = testing::TempPath("ui_grid_mesh.bin");
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(projection.m), sizeof(projection.m));
        const uint32_t counts[2] = {static_cast<uint32_t>(grid.getVertexData().size()),
                                    static_cast<uint32_t>(grid.getIndices().size())};
        file.write(reinterpret_cast<const char*>(counts), sizeof(counts));
        file.write(reinterpret_cast<const char*>(grid.getVertexData().data()),
                   static_cast<std::streamsize>(counts[0] * sizeof(mirel2d::GridVertex)));
        file.write(reinterpret_cast<const char*>(grid.getIndices().data()),
                   static_cast<std::streamsize>(counts[1] * sizeof(uint16_t)));
        return path;
    }

    double clock = 1000.0;
    mirel2d::ActionManager* actions = nullptr;
};

// A Waves3D grid at a fixed time warps the picture as numpy's rasterisation of the same mesh in
// the same projection says, within a step inside the triangles and a pixel at their edges.
TEST_F(UiGridProgressPixels, AWavesGridWarpsThePictureAsNumpy) {
    mirel2d::NodeGrid* node = gridScene();
    mirel2d::Waves3D* waves = mirel2d::Waves3D::create(10, mirel2d::Size(8, 6), 1, 20);
    waves->startWithTarget(node);
    waves->update(0.2f);
    const auto* grid = dynamic_cast<const mirel2d::Grid3D*>(node->getGrid());
    ASSERT_NE(grid, nullptr);
    const std::string mesh = meshFile(*grid);
    EXPECT_EQ(WithinAPixel(PresentFrame(), NumpyFrame({"mesh," + kPictures + "wave.png," + mesh})), "");
    waves->stop();
}

// Turned-off tiles show the background; the others the picture.
TEST_F(UiGridProgressPixels, TurnedOffTilesShowTheBackground) {
    mirel2d::NodeGrid* node = gridScene();
    mirel2d::TurnOffTiles* tiles = mirel2d::TurnOffTiles::create(10, mirel2d::Size(4, 3));
    tiles->startWithTarget(node);
    tiles->update(0.5f);
    const auto* grid = dynamic_cast<const mirel2d::TiledGrid3D*>(node->getGrid());
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> steps = {"image," + kPictures + "wave.png,0,0,255,0,0,0"};
    int off = 0;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y) {
            const mirel2d::Quad3 quad = grid->getTile(mirel2d::Vec2(static_cast<float>(x), static_cast<float>(y)));
            if (quad.tr.x == 0 && quad.tr.y == 0) {
                ++off;
                steps.push_back("rect," + std::to_string(80 * x) + "," + std::to_string(80 * y) + "," +
                                std::to_string(80 * x + 80) + "," + std::to_string(80 * y + 80) + ",336699FF");
            }
        }
    }
    EXPECT_EQ(off, 6);
    EXPECT_EQ(WithinAPixel(PresentFrame(), NumpyFrame(steps)), "");
    tiles->stop();
}

// A radial timer at 25% shows the quarter of its sprite right of and above its middle.
TEST_F(UiGridProgressPixels, ARadialTimerAtAQuarterFillsItsSector) {
    mirel2d::Scene* scene = mirel2d::Scene::create();
    mirel2d::ProgressTimer* timer = mirel2d::ProgressTimer::create(mirel2d::Sprite::create(kPictures + "backdrop.png"));
    ASSERT_NE(timer, nullptr);
    timer->setPosition(160, 120);
    timer->setPercentage(25);
    scene->addChild(timer);
    director->runWithScene(scene);
    logic(0);
    EXPECT_EQ(Differences(
                  PresentFrame(),
                  NumpyFrame({"mask,rect,160,120,240,180", "image," + kPictures + "backdrop.png,80,60,255,0,0,0"}), 0),
              "");
}

class UiTransitionPixels : public UiGridProgressPixels {
protected:
    static mirel2d::Scene* pictured(const char* picture) {
        mirel2d::Scene* scene = mirel2d::Scene::create();
        scene->addChild(Placed(picture, 0, 0));
        return scene;
    }

    // The out scene, then the transition at half its second.
    void halfway(mirel2d::TransitionScene* (*make)(float, mirel2d::Scene*)) {
        director->runWithScene(pictured("scene_b.png"));
        logic(0);
        director->replaceScene(make(1.0f, pictured("scene_a.png")));
        logic(0);
        logic(0);
        logic(500);
    }
};

// A cross fade at half time: the in scene's picture added to the background, the out scene's at
// half opacity over it.
TEST_F(UiTransitionPixels, ACrossFadeAtHalfTimeBlendsBothPictures) {
    halfway([](float d, mirel2d::Scene* s) -> mirel2d::TransitionScene* {
        return mirel2d::TransitionCrossFade::create(d, s);
    });
    EXPECT_EQ(WithinAPixel(PresentFrame(), NumpyFrame({"particle," + kPictures + "scene_a.png,0,0,FFFFFFFF,add,0",
                                                       "particle," + kPictures + "scene_b.png,0,0,FFFFFF80,alpha,0"})),
              "");
}

// A move-in from the left at half time: the in scene over the out scene, eased to
// 320 x (sqrt(0.5) - 1) points.
TEST_F(UiTransitionPixels, AMoveInAtHalfTimeShiftsTheInScene) {
    halfway([](float d, mirel2d::Scene* s) -> mirel2d::TransitionScene* {
        return mirel2d::TransitionMoveInL::create(d, s);
    });
    EXPECT_EQ(
        WithinAPixel(PresentFrame(), NumpyFrame({"image," + kPictures + "scene_b.png,0,0,255,0,0,0",
                                                 "image," + kPictures + "scene_a.png,0,0,255,0,0,0,94,0,226,240"})),
        "");
}

}  // namespace
}  // namespace zubo::mirelui
