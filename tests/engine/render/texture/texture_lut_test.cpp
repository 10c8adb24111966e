/*
 * Checks how a flat image is cut into the slices of a volume texture. The choice of layout is
 * tested alone from widths and heights; after that whole files go through Create3DLut on a device
 * whose volume textures keep the data handed to them. The kept slices are compared with the ones
 * numpy cuts from ImageMagick's decoding, so the expected bytes do not depend on the engine's own
 * reader. Refused sizes and missing files have to give null and a log line.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/device/device_texture.h"
#include "engine/render/texture/texture_base.h"
#include "engine/render/texture/texture_lut_layout.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/volume_data.h"
#include "texture_test_support.h"

namespace zubo::render::texture_test {
namespace {

// Keeps the volume written into it.
class VolumeTexture final : public device::DeviceTexture {
public:
    using DeviceTexture::DeviceTexture;
    void Init(std::shared_ptr<image::Pyramid>) override {}
    void Update(unsigned, unsigned, unsigned, unsigned, std::shared_ptr<image::SurfaceData>,
                std::shared_ptr<image::VolumeData> given, bool) override {
        // Holding the shared pointer keeps the slices alive after Create3DLut returns, when the
        // test reads them.
        volume = std::move(given);
    }
    void GetPixelsData(void*) override {}
    std::shared_ptr<dyntex::IDynamicTexture> GetDynamicTexture() override { return nullptr; }
    std::shared_ptr<image::VolumeData> volume;
};

class VolumeKeepingDevice final : public testing::RecordingDevice {
public:
    device::DeviceTexture* CreateTexture(unsigned kind, unsigned width, unsigned height, unsigned depth, bool mipmapped,
                                         const image::PixelFormat& format, bool renderable) override {
        // Kind 1 is the volume request in this call; other kinds still go to the recording device,
        // so the manager's remaining textures behave as in the other tests.
        if (kind != 1) {
            return RecordingDevice::CreateTexture(kind, width, height, depth, mipmapped, format, renderable);
        }
        return new VolumeTexture(device::TextureKind::Volume, width, height, depth, 1, format, renderable);
    }
};

class TextureLutTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the log receives what happens after the
    // manager's construction.
    TextureLutTest() { common::SetEngineLog(&log); }
    ~TextureLutTest() override {
        manager.reset();
        common::SetEngineLog(nullptr);
    }

    // numpy's slices of ImageMagick's decoding, in the A8R8G8B8 order of memory.
    std::string ExpectedSlices(const std::string& file, bool tiles, uint32_t side) {
        // The script cuts the image into n slices of n x n texels. A stack is n wide, so slice i
        // starts at row i * n. Tiles lie in a square grid: for n = 64 the image is 512 wide with 8
        // tiles a row, and slice 10 sits in tile row 1, column 2, that is rows 64 to 127 and
        // columns 128 to 191. The index list [2, 1, 0, 3] swaps red and blue.
        const std::string script =
            "import subprocess, sys, numpy as np\n"
            "raw = subprocess.run(['" ZUBO_CONVERT "', '" +
            FixturePath(file) +
            "', '-depth', '8', 'rgba:-'], check=True, stdout=subprocess.PIPE).stdout\n"
            "n = " +
            std::to_string(side) +
            "\n"
            "img = np.frombuffer(raw, dtype=np.uint8)\n"
            "w = " +
            (tiles ? std::string("n * int(round(n ** 0.5))") : std::string("n")) +
            "\n"
            "img = img.reshape(-1, w, 4)[:, :, [2, 1, 0, 3]]\n"
            "per = w // n\n"
            "slices = [img[i * n:(i + 1) * n] for i in range(n)] if per == 1 else "
            "[img[(i // per) * n:(i // per + 1) * n, (i % per) * n:(i % per + 1) * n] for i in range(n)]\n"
            "sys.stdout.buffer.write(np.stack(slices).tobytes())\n";
        // Run from a file, the script keeps its quotes and line breaks out of the shell command.
        root.Write("slices.py", script);
        std::string output;
        EXPECT_EQ(RunCommand(std::string(ZUBO_NUMPY_PYTHON) + " " + root.File("slices.py"), output), 0);
        return output;
    }

    static std::string VolumeBytes(const image::VolumeData& volume, uint32_t side) {
        std::string bytes;
        for (uint32_t i = 0; i < side; ++i) {
            const std::shared_ptr<image::SurfaceData> slice = volume.GetSlice(i);
            for (uint32_t row = 0; row < side; ++row) {
                // Copies side * 4 bytes of each row and skips the padding, in the same slice, row,
                // texel order that numpy writes.
                bytes.append(reinterpret_cast<const char*>(slice->GetData()) + row * slice->GetPitch(), side * 4);
            }
        }
        return bytes;
    }

    testing::RecordingLog log;
    ResRoot root;
    VolumeKeepingDevice device;
    std::unique_ptr<TextureMgr> manager =
        std::make_unique<TextureMgr>(TextureServices{&device, &root.files, nullptr, false});
};

TEST(TextureLutLayout, SidesAndRefusals) {
    // A side of 0 stands for a refusal. 512 x 512 holds 8 x 8 tiles of 64, exactly 64 slices; 64 x
    // 64 holds 4 x 4 tiles of 16; 64 x 4096 is 64 slices on top of each other.
    const struct {
        uint32_t width, height, side;
        bool stacked;
    } cases[] = {{512, 512, 64, false}, {64, 4096, 64, true}, {64, 64, 16, false}, {16, 256, 16, true},
                 {100, 50, 0, false},   {256, 256, 0, false}, {0, 0, 0, false},    {100, 100, 0, false}};
    for (const auto& c : cases) {
        const LutLayout layout = ChooseLutLayout(c.width, c.height);
        EXPECT_EQ(layout.side, c.side) << c.width << "x" << c.height;
        // The stacked flag is compared for accepted sizes only, since a refusal has no layout to
        // describe.
        if (c.side != 0) {
            EXPECT_EQ(layout.stacked, c.stacked) << c.width << "x" << c.height;
        }
    }
}

TEST_F(TextureLutTest, TilesAndStacksBecomeVolumesNumpyAgreesWith) {
    const struct {
        const char* file;
        bool tiles;
    } cases[] = {{"lut_tiles.png", true}, {"lut_stack.png", false}};
    for (const auto& [file, tiles] : cases) {
        auto* lut = static_cast<TextureBase*>(manager->Create3DLut(file, image::PixelFormat::A8R8G8B8));
        ASSERT_NE(lut, nullptr) << file;
        EXPECT_EQ(lut->GetTextureType(), kTextureTypeLut);
        // The cast holds because this fixture's device answers every volume request with a
        // VolumeTexture.
        auto* volume = static_cast<VolumeTexture*>(lut->GetDeviceTexture());
        EXPECT_EQ(volume->GetWidth(), 64u);
        EXPECT_EQ(volume->GetHeight(), 64u);
        EXPECT_EQ(volume->GetDepth(), 64u);
        ASSERT_NE(volume->volume, nullptr);
        const std::string expected = ExpectedSlices(file, tiles, 64);
        // A script that failed gives too few bytes, and the test stops here instead of reporting a
        // wrong volume.
        ASSERT_EQ(expected.size(), 64u * 64 * 64 * 4);
        // Compared as one condition, so that a mismatch does not print two strings of 1048576
        // bytes.
        EXPECT_TRUE(VolumeBytes(*volume->volume, 64) == expected) << file;
        lut->Release();
    }
}

TEST_F(TextureLutTest, SizesWithoutALayoutAreRefused) {
    EXPECT_EQ(manager->Create3DLut("lut_odd.png", image::PixelFormat::A8R8G8B8), nullptr);
    EXPECT_TRUE(log.Contains("create 3d lut error, size not matched lut_odd.png, 100, 50"));
    // 256 x 256 holds 64 tiles of 32: they would not fit 32 slices.
    EXPECT_EQ(manager->Create3DLut("lut_256.png", image::PixelFormat::A8R8G8B8), nullptr);
    EXPECT_TRUE(log.Contains("create 3d lut error, size not matched lut_256.png, 256, 256"));
    // A file that cannot be found is reported by name alone, without the size message of the two
    // cases above.
    EXPECT_EQ(manager->Create3DLut("missing.png", image::PixelFormat::A8R8G8B8), nullptr);
    EXPECT_TRUE(log.Contains("create 3d lut error missing.png"));
}

}  // namespace
}  // namespace zubo::render::texture_test
