#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mirel2d {
class Scene;
class Texture2D;
}  // namespace mirel2d

namespace zubo::testing {
class DrawingScope;
}  // namespace zubo::testing

namespace labeltest {

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::string rgba;
};

// A run of text in one colour, 0xRRGGBB.
struct ColouredRun {
    uint32_t rgb;
    std::string text;
};

// python3-freetype's and numpy's texture of the runs (tests/fixtures/mirel2d/compose_rich_label.py).
Picture ComposedRichLabel(const std::string& font, int32_t size, int32_t boxWidth, int32_t boxHeight,
                          const std::vector<ColouredRun>& runs);
// The recording layer's pixels of the texture.
Picture Uploaded(const mirel2d::Texture2D* texture);
// Directors made while it lives step actions (the director asks for its manager when it is made).
class ActionManagerFactory {
public:
    ActionManagerFactory();
    ~ActionManagerFactory();
    ActionManagerFactory(const ActionManagerFactory&) = delete;
    ActionManagerFactory& operator=(const ActionManagerFactory&) = delete;
};

// Registers a sprite frame over a new device texture of that size under the name.
void AddPictureFrame(zubo::testing::DrawingScope& scope, const std::string& name, int32_t width, int32_t height);

}  // namespace labeltest
