// Nine-slice sprites drawn on the device: an ImageMagick picture at its own size and stretched two
// ways shows numpy's stretch of each piece, and the same picture carrying an octagon mesh shows it
// inside the mesh only (its corners cut where the mesh leaves them out).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/polygon_info.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "tests/engine/mirelui/nine_slice_steps.h"
#include "tests/engine/mirelui/ui_scene_device.h"

namespace zubo::mirelui {
namespace {

constexpr float kPictureWidth = 30.0f;
constexpr float kPictureHeight = 24.0f;
// The octagon leaves out a 4 x 3 triangle at each corner: its slanted edges step 4 and 3 points,
// so no pixel centre lies on them and the device's edge rule never decides.
constexpr float kCutX = 4.0f;
constexpr float kCutY = 3.0f;

mirel2d::V3F_C4B_T2F Corner(float x, float y) {
    mirel2d::V3F_C4B_T2F v;
    v.vertices = mirel2d::Vec3(x, y, 0);
    v.colors = mirel2d::Color4B(255, 255, 255, 255);
    v.texCoords = mirel2d::Tex2F{x / kPictureWidth, 1.0f - y / kPictureHeight};
    return v;
}

// The picture's octagon, a fan from its centre (y growing up from the picture's bottom edge).
mirel2d::PolygonInfo Octagon() {
    const float w = kPictureWidth;
    const float h = kPictureHeight;
    std::vector<mirel2d::V3F_C4B_T2F> vertices = {Corner(w / 2, h / 2)};
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{kCutX, 0},
                                                                   {w - kCutX, 0},
                                                                   {w, kCutY},
                                                                   {w, h - kCutY},
                                                                   {w - kCutX, h},
                                                                   {kCutX, h},
                                                                   {0, h - kCutY},
                                                                   {0, kCutY}}) {
        vertices.push_back(Corner(x, y));
    }
    std::vector<uint16_t> indices;
    for (uint16_t i = 1; i <= 8; ++i) {
        indices.insert(indices.end(), {0, i, static_cast<uint16_t>(i % 8 + 1)});
    }
    mirel2d::PolygonInfo mesh;
    mesh.setMesh(vertices, indices);
    return mesh;
}

// A nine-slice sprite of frame9.png cut at x 8 and 22, y 6 and 18, its bottom left at (x, y).
mirel2d::ui::Scale9Sprite* NineSlice(float x, float y, float width, float height, bool octagon) {
    mirel2d::Sprite* image = mirel2d::Sprite::create(kPictures + "frame9.png");
    EXPECT_NE(image, nullptr);
    if (octagon) {
        image->setPolygonMesh(Octagon());
    }
    mirel2d::ui::Scale9Sprite* sprite = mirel2d::ui::Scale9Sprite::create();
    sprite->init(image, mirel2d::Rect::ZERO, mirel2d::Rect(8, 6, 14, 12));
    sprite->setContentSize(mirel2d::Size(width, height));
    sprite->setAnchorPoint(mirel2d::Vec2(0, 0));
    sprite->setPosition(x, y);
    return sprite;
}

std::string CornerMask(int x0, int y0, int dx, int dy) {
    return "mask,out," + std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x0 + dx) + "," +
           std::to_string(y0) + "," + std::to_string(x0) + "," + std::to_string(y0 + dy);
}

class UiNineSlicePixels : public UiSceneDevice {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        Start(false);
    }
};

TEST_F(UiNineSlicePixels, PiecesAndMeshesShowNumpysStretch) {
    struct Placed {
        int x, y, width, height;
        bool octagon;
    };
    const Placed placed[] = {{10, 10, 30, 24, false},
                             {60, 10, 90, 40, false},
                             {170, 10, 140, 90, false},
                             {10, 130, 30, 24, true},
                             {60, 120, 100, 70, true}};
    mirel2d::Scene* scene = mirel2d::Scene::create();
    std::vector<std::string> steps;
    for (const Placed& p : placed) {
        scene->addChild(NineSlice(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width),
                                  static_cast<float>(p.height), p.octagon));
        if (p.octagon) {
            const int cx = static_cast<int>(kCutX);
            const int cy = static_cast<int>(kCutY);
            for (const std::string& mask :
                 {CornerMask(p.x, p.y, cx, cy), CornerMask(p.x + p.width, p.y, -cx, cy),
                  CornerMask(p.x, p.y + p.height, cx, -cy), CornerMask(p.x + p.width, p.y + p.height, -cx, -cy)}) {
                steps.push_back(mask);
            }
        }
        const std::vector<std::string> pieces = NineSlicePieces(kPictures + "frame9.png", p.x, p.y, p.width, p.height);
        steps.insert(steps.end(), pieces.begin(), pieces.end());
        steps.push_back("mask,none");
    }
    director->runWithScene(scene);
    director->updateLogic();
    EXPECT_EQ(Differences(PresentFrame(), NumpyFrame(steps), 1), "");
}

}  // namespace
}  // namespace zubo::mirelui
