/*
 * Drives textures, render surfaces and target copies through a D3D9Device and checks what reaches
 * the D3D9 API. A test makes a texture, calls Init with a pyramid of pictures or with null, and
 * then reads the API texture behind GetHandle, the record of calls in Machine() or the messages in
 * the log. The fixture resets the machine and initializes the device before a test body runs, so
 * the calls recorded afterwards belong to the test. Later tests reset the device and check that
 * surfaces and dynamic textures find their way to the new API textures.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/d3d9device/d3d9rendersurface.h"
#include "engine/d3d9device/d3d9texture.h"
#include "engine/math3d/rect.h"
#include "engine/zbdyntex/i_data_provider.h"
#include "engine/zbdyntex/i_dynamic_texture.h"
#include "engine/zbimage/cube.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_data_shared_memory.h"
#include "engine/zbimage/volume_data.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_surface.h"
#include "platform/d3d9/d3d9_texture.h"
#include "platform/d3d9/d3d9_volume_texture.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"

namespace zubo::device::testing {
namespace {

using namespace d3d9api;

// A picture of width x height whose byte i is i + seed, rows packed with no padding.
std::shared_ptr<image::Surface> Picture(unsigned width, unsigned height, const image::PixelFormat& format,
                                        uint8_t seed) {
    // The size comes from the surface data itself, so the loop needs no knowledge of bytes per
    // pixel. The cast wraps at 256, and different seeds make pictures that can be told apart: seed
    // 100 on a 2 x 1 RGB picture gives bytes 100 to 105.
    auto surface = std::make_shared<image::Surface>(width, height, format, 0);
    const std::shared_ptr<image::SurfaceData>& data = surface->GetData();
    for (uint32_t i = 0; i < data->GetSize(); ++i) {
        data->GetData()[i] = static_cast<uint8_t>(i + seed);
    }
    return surface;
}

// Goes through the device's factory and casts down, so that tests can reach D3D9 members such as
// GetHandle. Init is left to the caller, because several tests need to choose its pyramid or to
// leave the texture without one.
RefPtr<D3D9Texture> Make(D3D9Device& device, TextureKind kind, unsigned width, unsigned height, unsigned depth,
                         bool mipmapped, const image::PixelFormat& format, bool renderable) {
    return RefPtr<D3D9Texture>(static_cast<D3D9Texture*>(
        device.CreateTexture(static_cast<unsigned>(kind), width, height, depth, mipmapped, format, renderable)));
}

// The log is declared before the device, so it is constructed first and destroyed last and is
// still there while the device is torn down.
struct TextureTest : ::testing::Test {
    void SetUp() override {
        FreshMachine();
        ASSERT_TRUE(device.Initialize(WindowParams()));
        // Initialize makes API calls of its own; dropping them here lets a test count from zero.
        Machine().calls.clear();
    }
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
};

TEST_F(TextureTest, EachKindIsCreatedInItsPoolWithTheCubeRule) {
    // The expected call spells out D3D9's numbers. An 8 x 4 mipmapped texture has 4 levels (8x4,
    // 4x2, 2x1, 1x1), usage 0, format 21 for A8R8G8B8 and pool 1, the managed pool. A renderable
    // one has usage 1, render target, or 2, depth stencil, for D24S8 (format 75), and goes to pool
    // 0, the default pool, since D3D9 does not allow those usages in the managed pool.
    const struct {
        TextureKind kind;
        unsigned width, height, depth;
        bool mipmapped;
        image::PixelFormat format;
        bool renderable;
        const char* call;
        bool created;
    } rows[] = {
        {TextureKind::Texture2D, 8, 4, 1, true, image::PixelFormat::A8R8G8B8, false, "CreateTexture(8, 4, 4, 0, 21, 1)",
         true},
        {TextureKind::Texture2D, 8, 4, 1, false, image::PixelFormat::A8R8G8B8, true, "CreateTexture(8, 4, 1, 1, 21, 0)",
         true},
        {TextureKind::Texture2D, 8, 4, 1, false, image::PixelFormat::D24S8, true, "CreateTexture(8, 4, 1, 2, 75, 0)",
         true},
        {TextureKind::Volume, 4, 4, 2, true, image::PixelFormat::A8R8G8B8, false,
         "CreateVolumeTexture(4, 4, 2, 3, 0, 21, 1)", true},
        {TextureKind::Cube, 16, 16, 1, false, image::PixelFormat::A8R8G8B8, true, "CreateCubeTexture(16, 1, 1, 21, 0)",
         true},
        {TextureKind::Cube, 256, 128, 1, false, image::PixelFormat::A8R8G8B8, false, nullptr, false},
    };
    for (const auto& row : rows) {
        Machine().calls.clear();
        RefPtr<D3D9Texture> texture =
            Make(device, row.kind, row.width, row.height, row.depth, row.mipmapped, row.format, row.renderable);
        // A null pyramid creates the texture without pixels, so the creation call is the one call
        // expected in the record.
        texture->Init(nullptr);
        EXPECT_EQ(texture->GetHandle() != nullptr, row.created);
        // A null call marks a texture that must be turned down before the API is asked: the 256 x
        // 128 cube leaves an empty record and a null handle.
        if (row.call != nullptr) {
            ASSERT_EQ(Machine().calls.size(), 1u);
            EXPECT_EQ(Machine().calls[0], row.call);
        } else {
            EXPECT_TRUE(Machine().calls.empty());
        }
    }
    EXPECT_TRUE(Logged(log, "[D3D9Texture::DoInitialize]Cube texture width and height must be the same."));
    // ETC1 has no D3D9 counterpart, so the format check reports it. The refusal below is
    // different: there the format is fine and the API call itself is made to fail.
    RefPtr<D3D9Texture> unknown = Make(device, TextureKind::Texture2D, 4, 4, 1, false, image::PixelFormat::ETC1, false);
    unknown->Init(nullptr);
    EXPECT_TRUE(Logged(log, "Dx9 don't support texture format ETC1"));
    // Queues one failing result for CreateTexture. The message must carry the format, size and
    // level count, which is what tells a reader of the log which texture was refused.
    Machine().failures["CreateTexture"] = {D3DERR_OUTOFVIDEOMEMORY};
    RefPtr<D3D9Texture> refused =
        Make(device, TextureKind::Texture2D, 4, 4, 1, false, image::PixelFormat::A8R8G8B8, false);
    refused->Init(nullptr);
    EXPECT_TRUE(Logged(log, "Create D3D9Texture failed: format = A8R8G8B8, width = 4, height = 4, mipCount = 1"));
}

TEST_F(TextureTest, LevelsUploadRowByRowWhenThePitchesDiffer) {
    // Five RGB pixels make 15-byte rows in the image and 16-byte rows in the API texture.
    RefPtr<D3D9Texture> texture =
        Make(device, TextureKind::Texture2D, 5, 2, 1, true, image::PixelFormat::R8G8B8, false);
    // Level 0 holds 30 bytes, two rows of 15. Only two pictures are given although a 5 x 2 chain
    // has three levels (5x2, 2x1, 1x1), so a pyramid may be shorter than the chain.
    const auto level0 = Picture(5, 2, image::PixelFormat::R8G8B8, 0);
    const auto level1 = Picture(2, 1, image::PixelFormat::R8G8B8, 100);
    texture->Init(image::Pyramid::Create(std::vector<std::shared_ptr<image::Mipmap>>{level0, level1}, 0, false));
    auto* api = static_cast<IDirect3DTexture9*>(texture->GetHandle());
    ASSERT_NE(api, nullptr);
    ASSERT_EQ(api->GetLevelCount(), 3u);
    const IDirect3DSurface9& top = *api->Level(0);
    ASSERT_EQ(top.Pitch(), 16u);
    EXPECT_EQ(std::memcmp(top.Pixels(), level0->GetData()->GetData(), 15), 0);
    // The second image row starts at byte 15 in the picture but at byte 16 in the texture. One
    // copy of 30 bytes would put it one byte too early.
    EXPECT_EQ(std::memcmp(top.Pixels() + 16, level0->GetData()->GetData() + 15, 15), 0);
    // Byte 15 is padding and stays 0; a copy that ignored the pitch would leave the picture's
    // value 15 here.
    EXPECT_EQ(top.Pixels()[15], 0);
    EXPECT_EQ(std::memcmp(api->Level(1)->Pixels(), level1->GetData()->GetData(), 6), 0);

    // A block-compressed level goes in one piece.
    RefPtr<D3D9Texture> blocks = Make(device, TextureKind::Texture2D, 8, 8, 1, false, image::PixelFormat::DXT1, false);
    // An 8 x 8 DXT1 picture is 2 x 2 blocks of 8 bytes, hence 32. The shared_ptr holds a
    // single-element type, so it needs the array deleter to match new[].
    std::shared_ptr<uint8_t> bytes(new uint8_t[32], std::default_delete<uint8_t[]>());
    std::memset(bytes.get(), 0x3C, 32);
    auto compressed = std::make_shared<image::Surface>(
        image::SurfaceDataSharedMemory::Create(bytes, 0, image::PixelFormat::DXT1, 8, 8, 0));
    ASSERT_EQ(compressed->GetData()->GetSize(), 32u);
    blocks->Init(image::Pyramid::Create(compressed, 0, false));
    // Byte 31 is the last of the four blocks, so finding 0x3C there shows that the copy reached
    // the end of the level.
    const IDirect3DSurface9& blockLevel = *static_cast<IDirect3DTexture9*>(blocks->GetHandle())->Level(0);
    EXPECT_EQ(blockLevel.Pixels()[31], 0x3C);
}

TEST_F(TextureTest, CubeLevelsUploadFaceByFace) {
    RefPtr<D3D9Texture> texture = Make(device, TextureKind::Cube, 2, 2, 1, false, image::PixelFormat::A8R8G8B8, false);
    image::Cube::Faces faces;
    for (unsigned face = 0; face < 6; ++face) {
        // A 2 x 2 face takes 16 bytes, and seeds 40 apart keep the faces' values disjoint: 0 to
        // 15, 40 to 55, up to 200 to 215. A face uploaded to the wrong place therefore can't
        // compare equal.
        faces[face] = Picture(2, 2, image::PixelFormat::A8R8G8B8, static_cast<uint8_t>(face * 40));
    }
    texture->Init(image::Pyramid::Create(image::Cube::Create(faces), 0, false));
    auto* api = static_cast<IDirect3DCubeTexture9*>(texture->GetHandle());
    ASSERT_NE(api, nullptr);
    // A cube that is not renderable lives in the managed pool, so its faces can be locked and
    // filled directly.
    EXPECT_EQ(api->Pool(), D3DPOOL_MANAGED);
    for (unsigned face = 0; face < 6; ++face) {
        EXPECT_EQ(std::memcmp(api->Face(face, 0)->Pixels(), faces[face]->GetData()->GetData(), 16), 0) << face;
    }
}

TEST_F(TextureTest, UpdateRefusesWithItsMessagesAndWritesOnlyTheRegion) {
    RefPtr<D3D9Texture> texture =
        Make(device, TextureKind::Texture2D, 4, 4, 1, true, image::PixelFormat::A8R8G8B8, false);
    texture->Init(nullptr);
    RefPtr<D3D9Texture> target =
        Make(device, TextureKind::Texture2D, 4, 4, 1, false, image::PixelFormat::A8R8G8B8, true);
    target->Init(nullptr);
    // This texture and the next three are not given to Init. The refusals they get must come from
    // the checks on arguments, before an API texture is needed.
    RefPtr<D3D9Texture> blocks = Make(device, TextureKind::Texture2D, 4, 4, 1, false, image::PixelFormat::DXT1, false);
    RefPtr<D3D9Texture> cube = Make(device, TextureKind::Cube, 4, 4, 1, false, image::PixelFormat::A8R8G8B8, false);
    RefPtr<D3D9Texture> array = Make(device, TextureKind::Array2D, 4, 4, 2, false, image::PixelFormat::A8R8G8B8, false);
    RefPtr<D3D9Texture> volume = Make(device, TextureKind::Volume, 4, 4, 2, false, image::PixelFormat::A8R8G8B8, false);
    const auto two = Picture(2, 2, image::PixelFormat::A8R8G8B8, 1)->GetData();
    const auto rgb = Picture(2, 2, image::PixelFormat::R8G8B8, 1)->GetData();
    // The bounds depend on the level. The 4 x 4 texture has levels 0 to 2, so level 3 is the first
    // one out of range. On level 1, which is 2 x 2, a two-pixel picture at x = 1 ends at 3 and is
    // refused. For cubes z is the face, 0 to 5, and for the array it is the slice, 0 or 1.
    const struct {
        RefPtr<D3D9Texture> texture;
        unsigned level, x, y, z;
        std::shared_ptr<image::SurfaceData> plane;
        const char* message;
    } rows[] = {
        {target, 0, 0, 0, 0, two, "Renderalbe texture cannot be updated!"},
        {blocks, 0, 0, 0, 0, two, "TextureImpl::Update: cannot update compress format"},
        {texture, 3, 0, 0, 0, two, "TextureImpl::Update: Mipcount exceeds texture mip"},
        {texture, 0, 0, 0, 0, rgb, "TextureImpl::Update: 2D format mismatch!"},
        {texture, 0, 0, 0, 0, nullptr, "TextureImpl::Update: 2D format mismatch!"},
        // One pixel beyond the level's width, and a start that would wrap to 0 in 32 bits.
        {texture, 0, 3, 0, 0, two, "TextureImpl::Update: 2D bounds exceeds!"},
        {texture, 0, 0xFFFFFFFEu, 0, 0, two, "TextureImpl::Update: 2D bounds exceeds!"},
        {texture, 1, 1, 0, 0, two, "TextureImpl::Update: 2D bounds exceeds!"},
        {cube, 0, 0, 0, 0, rgb, "TextureImpl::Update: Cube format mismatch!"},
        {cube, 0, 0, 0, 6, two, "TextureImpl::Update: face bounds exceeds!"},
        {array, 0, 0, 0, 0, rgb, "TextureImpl::Update: 2DArray format mismatch!"},
        {array, 0, 0, 0, 2, two, "TextureImpl::Update: 2D array index exceeds!"},
        {array, 0, 3, 3, 1, two, "TextureImpl::Update: 2D array exceeds!"},
        {volume, 0, 0, 0, 0, nullptr, "TextureImpl::Update: 3D format mismatch!"},
    };
    for (const auto& row : rows) {
        // Rows share messages, so the log is emptied for each one; otherwise a message from an
        // earlier row would satisfy a later check.
        log.Clear();
        Machine().calls.clear();
        row.texture->Update(row.level, row.x, row.y, row.z, row.plane, nullptr, false);
        EXPECT_TRUE(Logged(log, row.message)) << row.message;
        // An empty record means the refusal came before a lock or another recorded call.
        EXPECT_EQ(Machine().calls.size(), 0u) << row.message;
    }
    // The data holds 2 x 2 x 4 pixels of 4 bytes, 64 in all. Its four slices don't fit the
    // volume's depth of 2, although its width and height do.
    const auto volumeData =
        image::VolumeData::Create(std::shared_ptr<uint8_t>(new uint8_t[64](), std::default_delete<uint8_t[]>()), 0,
                                  image::PixelFormat::A8R8G8B8, 2, 2, 4, 0);
    log.Clear();
    volume->Update(0, 0, 0, 0, nullptr, volumeData, false);
    EXPECT_TRUE(Logged(log, "TextureImpl::Update: 3D bounds exceeds!"));

    // The region at (1, 2): two rows of two pixels, the pixels beside them untouched.
    texture->Update(0, 1, 2, 0, two, nullptr, false);
    const IDirect3DSurface9& level = *static_cast<IDirect3DTexture9*>(texture->GetHandle())->Level(0);
    // A row of the 4 x 4 texture takes 16 bytes, so pixel (1, 2) is at 2 * 16 + 4 = 36. The
    // picture's second row, from its byte 8, goes one pitch further, to 52.
    EXPECT_EQ(std::memcmp(level.Pixels() + 2 * 16 + 4, two->GetData(), 8), 0);
    EXPECT_EQ(std::memcmp(level.Pixels() + 3 * 16 + 4, two->GetData() + 8, 8), 0);
    // The picture's bytes run from 1 to 16, none of them 0, so a 0 proves the place was not
    // written. These two checks look at the first byte to the right of the region and at the last
    // byte to its left.
    EXPECT_EQ(level.Pixels()[2 * 16 + 12], 0);
    EXPECT_EQ(level.Pixels()[3 * 16 + 3], 0);
}

TEST_F(TextureTest, CopiesOfTargetsIntoTextureLevelsAndFaces) {
    RefPtr<D3D9Texture> flat =
        Make(device, TextureKind::Texture2D, 320, 240, 1, true, image::PixelFormat::X8R8G8B8, true);
    flat->Init(nullptr);
    RefPtr<D3D9Texture> cube = Make(device, TextureKind::Cube, 64, 64, 1, false, image::PixelFormat::X8R8G8B8, true);
    cube->Init(nullptr);
    RefPtr<D3D9Texture> volume = Make(device, TextureKind::Volume, 4, 4, 4, false, image::PixelFormat::X8R8G8B8, false);
    volume->Init(nullptr);
    // Paints the default target in one solid colour, so a pixel found in a texture later shows
    // that the copy reached it, whatever scaling took place.
    device.GetD3DDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1.0f, 0);

    device.CopyTargetToTexture(0, {}, flat.Get(), 0, 0, true);
    auto* flatApi = static_cast<IDirect3DTexture9*>(flat->GetHandle());
    uint32_t pixel = 0;
    // Reads the first pixel of row 239, the last one, to show that an empty rectangle fills the
    // whole height of the level.
    std::memcpy(&pixel, flatApi->Level(0)->Pixels() + 239 * flatApi->Level(0)->Pitch(), 4);
    EXPECT_EQ(pixel, 0xFF203040u);
    // Level 3 was not the destination of the copy. The colour arrives there because the last
    // argument asks for the smaller levels to be filled as well.
    std::memcpy(&pixel, flatApi->Level(3)->Pixels(), 4);
    EXPECT_EQ(pixel, 0xFF203040u);

    Machine().calls.clear();
    device.CopyTargetToTexture(0, {0, 0, 16, 16}, cube.Get(), 0, 3, false);
    auto* cubeApi = static_cast<IDirect3DCubeTexture9*>(cube->GetHandle());
    // Pixel (63, 63) is the far corner of the face. It has the colour only if the 16 x 16 source
    // was stretched over the whole 64 x 64 face and not copied at its own size.
    std::memcpy(&pixel, cubeApi->Face(3, 0)->Pixels() + 63 * cubeApi->Face(3, 0)->Pitch() + 63 * 4, 4);
    EXPECT_EQ(pixel, 0xFF203040u);
    EXPECT_EQ(Machine().Count("StretchRect"), 1u);

    // Without a bound render target only the colour target, type 0, has been copied above, and
    // type 1 is refused with a message. The same number is accepted further down once a target is
    // bound.
    device.CopyTargetToTexture(1, {}, flat.Get(), 0, 0, false);
    EXPECT_TRUE(Logged(log, "[D3D9Device::DoCopyTargetToTexture]Unsupport target type 1 for default rt."));
    device.CopyTargetToTexture(0, {}, volume.Get(), 0, 0, false);
    EXPECT_TRUE(Logged(log, "[D3D9Device::DoCopyTargetToTexture]Unsupport texture type 1"));

    RefPtr<DeviceRenderSurface> color = device.CreateRenderSurface(8, 8, image::PixelFormat::X8R8G8B8, 1);
    color->Init();
    RefPtr<DeviceRenderTarget> target = device.CreateRenderTarget(&color, 1, nullptr, nullptr);
    target->Init();
    device.SetRenderTarget(target.Get());
    device.CopyTargetToTexture(3, {}, flat.Get(), 0, 0, false);
    EXPECT_TRUE(Logged(log, "[D3D9Device::DoCopyTargetToTexture]Unsupport target type 3."));
    // Types 1 and 2 are valid for a bound target, so a missing surface is passed over without a
    // copy, unlike type 3 above, which is reported.
    Machine().calls.clear();
    // The bound target has no second colour surface and no depth surface: nothing to copy.
    device.CopyTargetToTexture(1, {}, flat.Get(), 0, 0, false);
    device.CopyTargetToTexture(2, {}, flat.Get(), 0, 0, false);
    EXPECT_EQ(Machine().Count("StretchRect"), 0u);
    // Unbinds the target while its reference is still held. The locals are released at the end of
    // the body, before the fixture's device is destroyed.
    device.SetRenderTarget(nullptr);
}

TEST_F(TextureTest, RenderSurfacesOverTextureLevelsAndFaces) {
    RefPtr<D3D9Texture> flat = Make(device, TextureKind::Texture2D, 16, 8, 1, true, image::PixelFormat::A8R8G8B8, true);
    flat->Init(nullptr);
    RefPtr<D3D9Texture> cube = Make(device, TextureKind::Cube, 8, 8, 1, true, image::PixelFormat::A8R8G8B8, true);
    cube->Init(nullptr);
    RefPtr<D3D9Texture> volume = Make(device, TextureKind::Volume, 4, 4, 4, false, image::PixelFormat::A8R8G8B8, false);
    // CreateRenderSurface takes the level and then the face, while the API's Face takes the face
    // first: (cube, 2, 4) here is Face(4, 2) below.
    RefPtr<D3D9RenderSurface> level(static_cast<D3D9RenderSurface*>(device.CreateRenderSurface(flat.Get(), 1, 0)));
    RefPtr<D3D9RenderSurface> face(static_cast<D3D9RenderSurface*>(device.CreateRenderSurface(cube.Get(), 2, 4)));
    RefPtr<D3D9RenderSurface> slice(static_cast<D3D9RenderSurface*>(device.CreateRenderSurface(volume.Get(), 0, 0)));
    level->Init();
    face->Init();
    slice->Init();
    // The width is that of the texture, 16, though level 1 itself is 8 pixels wide.
    EXPECT_EQ(level->GetWidth(), 16u);
    EXPECT_EQ(level->GetMultisample(), 1u);
    EXPECT_EQ(level->GetSurface(), static_cast<IDirect3DTexture9*>(flat->GetHandle())->Level(1));
    EXPECT_EQ(face->GetSurface(), static_cast<IDirect3DCubeTexture9*>(cube->GetHandle())->Face(4, 2));
    EXPECT_EQ(slice->GetSurface(), nullptr);
    EXPECT_TRUE(
        Logged(log, "[D3D9RenderSurface::DoInitialize]TextureType 1 don't support initialize as render surface!"));

    // Across a device reset the level surface follows the texture's new API texture.
    EXPECT_EQ(device.SetSwapChainParams(WindowParams()), DeviceState::Ok);
    // Renderable textures live in the default pool, which does not survive a reset, so the texture
    // gets a new API texture and the surface must fetch its level again. A surface that kept its
    // old pointer would fail here.
    EXPECT_EQ(level->GetSurface(), static_cast<IDirect3DTexture9*>(flat->GetHandle())->Level(1));
}

// A provider of a solid picture that is new only once.
class SolidProvider final : public dyntex::IDataProviderDX9 {
public:
    dyntex::DataProviderTransform GetTransform() override { return {}; }
    uint32_t GetWidth() override { return 4; }
    uint32_t GetHeight() override { return 2; }
    image::PixelFormat GetPixelFormat() override { return image::PixelFormat::A8R8G8B8; }
    int GetProviderType() override { return 0; }
    // Hands out true once and false from then on, so a later refill can't have been triggered by a
    // new picture.
    bool IsDirty() override { return std::exchange(dirty, false); }
    // The rows are stepped by the pitch the caller passes and not by the picture's 16 bytes, since
    // a texture's rows may be padded.
    void Fill(void* pixels, uint32_t pitch, uint32_t, uint32_t) override {
        for (uint32_t y = 0; y < 2; ++y) {
            std::memset(static_cast<uint8_t*>(pixels) + y * pitch, 0x66, 16);
        }
    }

private:
    bool dirty = true;
};

TEST_F(TextureTest, ADynamicTextureSurvivesADeviceLoss) {
    auto provider = std::make_shared<SolidProvider>();
    RefPtr<DeviceTexture> texture = device.CreateDynamicTexture(provider);
    ASSERT_NE(texture.Get(), nullptr);
    EXPECT_EQ(texture->GetKind(), TextureKind::Dynamic);
    EXPECT_EQ(texture->GetWidth(), 4u);
    auto* dynamic = static_cast<D3D9DynamicTexture*>(texture.Get());
    // Creation reads the size from the provider but makes no API texture; the first Update does
    // that, because only then is there a picture to put in it.
    EXPECT_EQ(dynamic->GetHandle(), nullptr);
    texture->GetDynamicTexture()->Update();
    ASSERT_NE(dynamic->GetHandle(), nullptr);

    // Scripts the device's next cooperative level, so it reports that it was lost and can now be
    // reset. SetSwapChainParams then performs the reset.
    Machine().cooperativeLevels = {D3DERR_DEVICENOTRESET};
    EXPECT_EQ(device.GetDeviceState(), DeviceState::NotReset);
    EXPECT_EQ(device.SetSwapChainParams(WindowParams()), DeviceState::Ok);
    // The handle is fetched again because the reset replaces the API texture. Byte 17 lies in the
    // second row, as a row of four pixels takes 16 bytes, so both rows must have been refilled.
    auto* api = static_cast<IDirect3DTexture9*>(dynamic->GetHandle());
    ASSERT_NE(api, nullptr);
    // Back with the provider's picture though the provider had nothing new.
    EXPECT_EQ(api->Level(0)->Pixels()[17], 0x66);

    EXPECT_EQ(device.CreateDynamicTexture(nullptr), nullptr);
    EXPECT_TRUE(Logged(log, "CreateDynamicTexture failed"));
}

}  // namespace
}  // namespace zubo::device::testing
