/*
 * Creates flat, cube and volume textures on a Direct3D 9 device and checks which requests are
 * refused, how many levels are made, and how locked memory is laid out. Each test resets the
 * shared D3D9Machine before it makes its device. Bytes written through a lock are read back
 * through a level's surface or the volume's own memory, which shows that both reach the same
 * storage. Textures are released before the device on the stack is destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_machine.h"
#include "platform/d3d9/d3d9_surface.h"
#include "platform/d3d9/d3d9_texture.h"
#include "platform/d3d9/d3d9_volume_texture.h"

namespace d3d9api {
namespace {

TEST(D3D9Texture, CreationRefusesWhatTheStandInCannotHold) {
    Machine() = D3D9Machine{};
    IDirect3DDevice9 device;
    const struct {
        UINT width, height, levels;
        DWORD usage;
        D3DFORMAT format;
        D3DPOOL pool;
        HRESULT result;
        // Zero levels asks for the full chain. Sizes halve, rounding down but not below 1, so 5 x
        // 3 goes to 2 x 1 and 1 x 1: three levels, and a request for four is refused. Refused rows
        // have 0 here, which is not read.
        DWORD levelsMade;
    } rows[] = {
        {5, 3, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3D_OK, 1},
        {5, 3, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3D_OK, 3},
        {5, 3, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3D_OK, 3},
        {5, 3, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL, 0},
        {0, 3, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL, 0},
        {8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, D3D_OK, 1},
        {8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_DXT1, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL, 0},
        {8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL, 0},
        {5, 3, 1, 0, D3DFMT_L8, 3, D3DERR_INVALIDCALL, 0},
        {5, 3, 1, 0, 0x12345678, D3DPOOL_MANAGED, D3DERR_INVALIDCALL, 0},
        {1u << 20, 3, 1, 0, D3DFMT_L8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL, 0},
    };
    for (const auto& row : rows) {
        // A junk pointer instead of null shows that a refused creation clears it.
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
        EXPECT_EQ(
            device.CreateTexture(row.width, row.height, row.levels, row.usage, row.format, row.pool, &texture, nullptr),
            row.result)
            << row.width << "x" << row.height << " levels " << row.levels;
        EXPECT_EQ(texture != nullptr, row.result == D3D_OK);
        if (texture != nullptr) {
            EXPECT_EQ(texture->GetLevelCount(), row.levelsMade);
            texture->Release();
        }
    }
}

TEST(D3D9Texture, LockGivesPaddedRowsAndRefusesMisuse) {
    Machine() = D3D9Machine{};
    IDirect3DDevice9 device;
    IDirect3DTexture9* dynamic = nullptr;
    IDirect3DTexture9* still = nullptr;
    ASSERT_EQ(device.CreateTexture(5, 3, 1, D3DUSAGE_DYNAMIC, D3DFMT_R8G8B8, D3DPOOL_DEFAULT, &dynamic, nullptr),
              D3D_OK);
    ASSERT_EQ(device.CreateTexture(5, 3, 1, 0, D3DFMT_R8G8B8, D3DPOOL_DEFAULT, &still, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    // Discarding is for dynamic textures, and this one was made without that usage.
    EXPECT_EQ(still->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3DERR_INVALIDCALL);
    // Default-pool memory without dynamic usage cannot be locked at all.
    EXPECT_EQ(still->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(dynamic->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(dynamic->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    // Five pixels of three bytes take 15 bytes, and rows are padded to a multiple of four, so 16.
    EXPECT_EQ(locked.Pitch, 16);
    // A level takes one lock at a time, and an unlock needs a lock to end, so the second of each
    // is refused.
    EXPECT_EQ(dynamic->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(dynamic->UnlockRect(0), D3D_OK);
    EXPECT_EQ(dynamic->UnlockRect(0), D3DERR_INVALIDCALL);
    // The right edge 6 lies one pixel beyond the width of 5.
    const RECT outside{0, 0, 6, 1};
    EXPECT_EQ(dynamic->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(dynamic->AddRef(), 2u);
    EXPECT_EQ(dynamic->Release(), 1u);
    EXPECT_EQ(dynamic->Release(), 0u);
    still->Release();
}

TEST(D3D9Texture, LevelsAreSurfacesOverTheSameMemory) {
    Machine() = D3D9Machine{};
    IDirect3DDevice9 device;
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device.CreateTexture(8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    // The chain is 8 x 4, 4 x 2, 2 x 1 and 1 x 1, so level 2 below is the one of 2 x 1.
    ASSERT_EQ(texture->GetLevelCount(), 4u);
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(2, &level), D3D_OK);
    EXPECT_EQ(level->Desc().Width, 2u);
    EXPECT_EQ(level->Desc().Height, 1u);
    D3DLOCKED_RECT locked{};
    // The lock's pointer starts at the rectangle, not at the level, so writing there changes pixel
    // 1, which is byte 4 of the surface.
    const RECT second{1, 0, 2, 1};
    ASSERT_EQ(texture->LockRect(2, &locked, &second, 0), D3D_OK);
    std::memset(locked.pBits, 0xAB, 4);
    texture->UnlockRect(2);
    EXPECT_EQ(level->Pixels()[4], 0xAB);
    // The refused call must leave the pointer alone, because the surface of level 2 is still
    // released through it below.
    EXPECT_EQ(texture->GetSurfaceLevel(4, &level), D3DERR_INVALIDCALL);
    level->Release();
    // Block formats lock whole 4 x 4 blocks: an 8 x 8 DXT5 level has two rows of two 16-byte blocks.
    IDirect3DTexture9* blocks = nullptr;
    ASSERT_EQ(device.CreateTexture(8, 8, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &blocks, nullptr), D3D_OK);
    ASSERT_EQ(blocks->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, 32);
    blocks->UnlockRect(0);
    // Rows are counted in blocks here: 8 / 4 = 2.
    EXPECT_EQ(blocks->Level(0)->Rows(), 2u);
    // A left edge of 2 would cut through a block.
    const RECT unaligned{2, 0, 4, 4};
    EXPECT_EQ(blocks->LockRect(0, &locked, &unaligned, 0), D3DERR_INVALIDCALL);
    blocks->Release();
    texture->Release();
}

TEST(D3D9Texture, CubeFacesAndVolumeSlicesLockApart) {
    Machine() = D3D9Machine{};
    IDirect3DDevice9 device;
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(device.CreateCubeTexture(4, 0, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &cube, nullptr),
              D3D_OK);
    // An edge of 4 halves to 2 and 1, which makes three levels.
    EXPECT_EQ(cube->GetLevelCount(), 3u);
    EXPECT_EQ(cube->GetType(), D3DRTYPE_CUBETEXTURE);
    IDirect3DSurface9* face = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(5, 1, &face), D3D_OK);
    EXPECT_EQ(face, cube->Face(5, 1));
    EXPECT_EQ(face->Desc().Width, 2u);
    EXPECT_EQ(face->Desc().Usage, D3DUSAGE_RENDERTARGET);
    // Faces are numbered 0 to 5. As with the flat texture, the refusal must keep the earlier
    // pointer, which is released next.
    EXPECT_EQ(cube->GetCubeMapSurface(6, 0, &face), D3DERR_INVALIDCALL);
    face->Release();
    cube->Release();

    IDirect3DVolumeTexture9* volume = nullptr;
    // A volume in the default pool without dynamic usage is refused.
    EXPECT_EQ(device.CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &volume, nullptr),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(device.CreateVolumeTexture(3, 2, 4, 0, 0, D3DFMT_R8G8B8, D3DPOOL_MANAGED, &volume, nullptr), D3D_OK);
    // The chain runs until the largest side is 1. Here that is the depth: 3 x 2 x 4, 1 x 1 x 2, 1
    // x 1 x 1.
    EXPECT_EQ(volume->GetLevelCount(), 3u);
    EXPECT_EQ(volume->GetType(), D3DRTYPE_VOLUMETEXTURE);
    D3DLOCKED_BOX locked{};
    // The order is left, top, right, bottom, front, back, so the box starts at x 1, y 1, slice 2.
    const D3DBOX box{1, 1, 3, 2, 2, 3};
    ASSERT_EQ(volume->LockBox(0, &locked, &box, 0), D3D_OK);
    // Three pixels of three bytes are 9, padded to 12, and two such rows make a slice of 24.
    EXPECT_EQ(locked.RowPitch, 12);
    EXPECT_EQ(locked.SlicePitch, 24);
    static_cast<uint8_t*>(locked.pBits)[0] = 0x5A;
    volume->UnlockBox(0);
    D3DLOCKED_BOX layout{};
    // The box's first byte lies two slices, one row and one pixel into the level: 48 + 12 + 3 =
    // 63.
    EXPECT_EQ(volume->Bytes(0, &layout)[2 * 24 + 12 + 3], 0x5A);
    // The back edge 5 is beyond the depth of 4.
    const D3DBOX outside{0, 0, 3, 2, 3, 5};
    EXPECT_EQ(volume->LockBox(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    volume->Release();
}

}  // namespace
}  // namespace d3d9api
