/*
 * Loads damaged copies of the fixture files through FreeImageLibrary::Load and walks whatever
 * images come back. One test cuts each fixture at every shorter length, the other changes a few
 * bytes per round, and both hand the loaded images to Exercise. Nothing is asserted about the
 * outcome for damaged input: null and an image are both accepted, so only a crash or a memory
 * checker's report makes such a case fail.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/image.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data.h"
#include "container_bytes.h"
#include "test_images.h"

namespace zubo::image {
namespace {

// Touches every byte every level claims and decodes the small ones, so that a window reaching past its file shows
// under AddressSanitizer. Answers the number of surfaces seen.
size_t Exercise(const Image& image) {
    size_t surfaces = 0;
    for (bool alpha : {false, true}) {
        const std::shared_ptr<Pyramid> pyramid = image.GetFullPyramid(alpha);
        if (pyramid == nullptr) {
            continue;
        }
        for (unsigned level = 0; level < pyramid->GetLevelCount(); ++level) {
            const std::shared_ptr<Mipmap> mipmap = pyramid->GetLevel(level);
            for (unsigned i = 0; mipmap != nullptr && i < mipmap->GetSurfaceCount(); ++i) {
                const std::shared_ptr<Surface> surface = mipmap->GetSurface(i);
                if (surface == nullptr || surface->GetData() == nullptr) {
                    continue;
                }
                const SurfaceData& data = *surface->GetData();
                unsigned sum = 0;
                for (uint32_t b = 0; b < data.GetSize(); ++b) {
                    sum += data.GetData()[b];
                }
                // The sum has no other use; storing it in a volatile keeps the optimiser from
                // removing the reads above.
                volatile unsigned kept = sum;
                (void)kept;
                // The size limit bounds the decoding cost, as this code runs for every truncation
                // and every round that still loads.
                if (data.GetSize() <= 4096) {
                    ConvertSurfaceData(data, PixelFormat::A8B8G8R8);
                }
                ++surfaces;
            }
        }
    }
    return surfaces;
}

std::shared_ptr<Image> Load(const std::vector<uint8_t>& bytes) {
    return FreeImageLibrary::Load(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()));
}

class ContainerFuzzTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ContainerFuzzTest, EveryTruncationIsReadSafely) {
    const std::vector<uint8_t> bytes = testing::ReadFixture(GetParam());
    ASSERT_FALSE(bytes.empty());
    // The undamaged file must load and show at least one surface, or the loop below would prove
    // nothing.
    const auto whole = Load(bytes);
    ASSERT_NE(whole, nullptr);
    EXPECT_GT(Exercise(*whole), 0u);
    for (size_t size = 0; size < bytes.size(); ++size) {
        const auto image = Load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size));
        if (image != nullptr) {
            Exercise(*image);
        }
    }
}

TEST_P(ContainerFuzzTest, SeededByteFlipsAreReadSafely) {
    const std::vector<uint8_t> bytes = testing::ReadFixture(GetParam());
    // Seeding from the fixture's name gives each file its own sequence, and the same one on each
    // run with the same standard library.
    std::mt19937 random(std::hash<std::string>{}(GetParam()) & 0xFFFFFFFF);
    for (unsigned round = 0; round < 1500; ++round) {
        std::vector<uint8_t> changed = bytes;
        // Mostly the header, where the sizes and counts live.
        const unsigned flips = 1 + random() % 4;
        for (unsigned i = 0; i < flips; ++i) {
            // About one change in four may land anywhere; the others stay within the first 160
            // bytes, or within the whole file if it is shorter.
            const size_t limit = random() % 4 == 0 ? changed.size() : std::min<size_t>(changed.size(), 160);
            const size_t at = random() % limit;
            // Either the byte is replaced or one of its bits is flipped. A replacement can equal
            // the old value, so a round may leave the file unchanged.
            changed[at] = random() % 2 == 0 ? static_cast<uint8_t>(random()) : changed[at] ^ (1u << (random() % 8));
        }
        const auto image = Load(changed);
        if (image != nullptr) {
            Exercise(*image);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerFuzzTest,
                         ::testing::Values("dxt1.dds", "dxt5.dds", "cube.dds", "dxt5.ktx", "etc1_alpha.ktx", "cube.ktx",
                                           "dxt5.pvr", "rgba8888.pvr", "etc1.pkm", "astc_4x4.astc",
                                           "astc_edges_6x6.astc", "etc1_alpha.compblks", "etc1_old.compblks",
                                           "pvrtc.compblks"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // dxt1.dds becomes dxt1_dds. Names must stay unique after the
                             // replacement.
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace zubo::image
