/*
 * Gives the rich label tests their expected pictures, their drawn pictures and the set-up both
 * need. An expected picture comes from a Python script run as a separate process, which writes to
 * a temporary file that is read back here; a drawn one is copied from the recording device layer.
 * Both end up in the same plain struct, so a test can compare them byte by byte. The action
 * manager factory is global state, held for one object's lifetime.
 */
#include "tests/engine/mirel2d/mirel/label/rich_label_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/support/command_run.h"
#include "tests/support/hex_text.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/temp_path.h"

namespace labeltest {

Picture ComposedRichLabel(const std::string& font, int32_t size, int32_t boxWidth, int32_t boxHeight,
                          const std::vector<ColouredRun>& runs) {
    const std::string out = zubo::testing::TempPath("rich_label.rgba");
    std::vector<std::string> command = {
        ZUBO_SYSTEM_PYTHON3,      ZUBO_RICH_LABEL_COMPOSER, out, font, std::to_string(size),
        std::to_string(boxWidth), std::to_string(boxHeight)};
    for (const ColouredRun& run : runs) {
        // Six digits and the terminator take seven of the eight bytes, so the colour must stay
        // within 0xRRGGBB.
        char colour[8];
        std::snprintf(colour, sizeof(colour), "%06X", static_cast<unsigned>(run.rgb));
        // Hex keeps line ends and UTF-8 bytes intact in the argument.
        command.push_back(std::string(colour) + ":" + zubo::testing::HexOf(run.text));
    }
    const zubo::testing::CommandRun run = zubo::testing::RunCommand(command);
    EXPECT_EQ(run.status, 0) << run.err;
    Picture picture;
    std::ifstream in(out, std::ios::binary);
    in >> picture.width >> picture.height;
    // Drops the one separator after the height. Pixels follow at once, and another formatted read
    // could swallow bytes that look like white space.
    in.get();
    picture.rgba.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return picture;
}

Picture Uploaded(const mirel2d::Texture2D* texture) {
    Picture picture;
    const zubo::testing::RecordingHalTexture* device = zubo::testing::RecordedDevice(texture);
    // An empty picture lets the caller's size check report the missing device texture.
    if (device == nullptr) {
        return picture;
    }
    picture.width = texture->getPixelsWide();
    picture.height = texture->getPixelsHigh();
    picture.rgba.assign(device->pixels.begin(), device->pixels.end());
    return picture;
}

ActionManagerFactory::ActionManagerFactory() {
    mirel2d::setActionManagerFactory([] { return mirel2d::ActionManager::create(); });
}

// Clears the factory rather than restoring an earlier one, so these objects do not nest.
ActionManagerFactory::~ActionManagerFactory() { mirel2d::setActionManagerFactory(nullptr); }

void AddPictureFrame(zubo::testing::DrawingScope& scope, const std::string& name, int32_t width, int32_t height) {
    mirel2d::Texture2D* texture = scope.makeTexture(37, width, height);
    mirel2d::SpriteFrameCache::getInstance()->addSpriteFrame(
        mirel2d::SpriteFrame::createWithTexture(
            texture, mirel2d::Rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
        name);
}

}  // namespace labeltest
