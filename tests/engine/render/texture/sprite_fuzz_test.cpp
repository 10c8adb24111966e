/*
 * Feeds damaged copies of the sprite fixtures to the parser and, for every fourth one, to the
 * texture manager. A damaged file may be refused, but one that is accepted must keep its header
 * within bounds, and the manager must return either a sprite or the lost texture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math3d/rect.h"
#include "engine/render/texture/sprite_file.h"
#include "texture_test_support.h"

namespace zubo::render::texture_test {
namespace {

// Every third prefix; every other byte replaced by a line end, a digit, a sign, a blank, a zero byte and a high
// byte; each line start given a run of nines.
std::vector<std::string> Mutations(const std::string& seed) {
    // A seed of 60 bytes gives 21 prefixes, from empty to whole, and 30 * 8 = 240 replacements,
    // plus one text per line start.
    std::vector<std::string> out;
    for (size_t length = 0; length <= seed.size(); length += 3) {
        out.push_back(seed.substr(0, length));
    }
    for (size_t at = 0; at < seed.size(); at += 2) {
        for (const char replacement : {'\n', '\r', '0', '9', '-', ' ', '\0', '\xff'}) {
            std::string changed = seed;
            changed[at] = replacement;
            out.push_back(changed);
        }
    }
    // Position 0 is the first line start; after that each line end found marks the next, one byte
    // further on. The eleven nines exceed 32 bits and so test number overflow.
    for (size_t at = 0; at != std::string::npos && at < seed.size(); at = seed.find('\n', at + 1)) {
        std::string changed = seed;
        changed.insert(at == 0 ? 0 : at + 1, "99999999999");
        out.push_back(changed);
    }
    return out;
}

class SpriteFuzzTest : public TextureTest {};

TEST_F(SpriteFuzzTest, MutatedSpriteFilesLoadOrFallBackToTheLostTexture) {
    size_t runs = 0;
    for (const auto& seed : std::filesystem::directory_iterator(ZUBO_SPRITE_FIXTURES)) {
        if (seed.path().extension() != ".spr") {
            continue;
        }
        for (const std::string& input : Mutations(ReadBytes(seed.path().string()))) {
            SpriteFile parsed;
            if (ParseSpriteFile(input, parsed)) {
                ASSERT_GE(parsed.frameCount, 1);
                ASSERT_LE(parsed.frameCount, SpriteFile::kMaxFrameCount);
                ASSERT_GT(parsed.duration, 0);
                // Fewer frame lines than the header counts are allowed, more are not.
                ASSERT_LE(parsed.frames.size(), static_cast<size_t>(parsed.frameCount));
            }
            // Through the manager every few inputs: the frames are requested, drawn from and played.
            if (runs++ % 4 != 0) {
                continue;
            }
            root.Write("fuzz.spr", input);
            ITexture* sprite = manager->CreateTexture("fuzz.spr", -1, 0, 0, nullptr);
            ASSERT_NE(sprite, nullptr);
            const uint32_t type = sprite->GetTextureType();
            ASSERT_TRUE(type == kTextureTypeSprite || type == kTextureTypeLost);
            // The results are not compared. The calls only have to cope with a negative time and
            // with an index above the largest frame count.
            ITexture* frame = nullptr;
            math3d::_Rect<float> rect;
            sprite->GetFrameByTime(sprite->GetDuration() * 0.75f, &frame, &rect);
            sprite->GetNextFrameByTime(-5.0f, &frame, &rect);
            sprite->GetFrameByIndex(70000, &frame, &rect);
            manager->UpdateTextures();
            sprite->Release();
        }
    }
    // Guards against passing on an empty fixture folder.
    EXPECT_GT(runs, 400u);
    EXPECT_EQ(manager->GetSpriteCount(), 0u);
}

}  // namespace
}  // namespace zubo::render::texture_test
