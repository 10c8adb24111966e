/*
 * Drives a Direct3D 9 device through surface copies, a reset and an occlusion query, checking
 * result codes and the pixels in memory. Each test first assigns a fresh D3D9Machine to the shared
 * one, because what a test sets there would otherwise last into the next. Tests then script device
 * loss or a busy query through that object and watch the device's answers change. Surfaces and
 * queries are released before their device goes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_machine.h"
#include "platform/d3d9/d3d9_query.h"
#include "platform/d3d9/d3d9_surface.h"

namespace d3d9api {
namespace {

D3DPRESENT_PARAMETERS Window(UINT width, UINT height) {
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = width;
    params.BackBufferHeight = height;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.EnableAutoDepthStencil = 1;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    params.Windowed = 1;
    return params;
}

// Fits formats of four bytes a pixel only. Rows are Pitch() bytes apart, so pixel (3, 1) starts at
// Pitch() + 12.
uint32_t PixelAt(IDirect3DSurface9& surface, UINT x, UINT y) {
    uint32_t value = 0;
    std::memcpy(&value, surface.Pixels() + y * surface.Pitch() + x * 4, 4);
    return value;
}

TEST(D3D9Surfaces, CopiesKeepToTheirRectanglesAndRefuseTheRest) {
    Machine() = D3D9Machine{};
    IDirect3DDevice9* device = new IDirect3DDevice9(Window(4, 2));
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* plain = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(2, 1, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, 0, &target, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 2, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &plain, nullptr), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x11223344, 1.0f, 0), D3D_OK);
    // Stretching the 4 x 2 back buffer's left half onto 2 x 1 takes every other pixel.
    const RECT left{0, 0, 2, 2};
    EXPECT_EQ(device->StretchRect(device->BoundTarget(0), &left, target, nullptr, D3DTEXF_NONE), D3D_OK);
    EXPECT_EQ(PixelAt(*target, 1, 0), 0x11223344u);
    EXPECT_EQ(device->GetRenderTargetData(device->BoundTarget(0), plain), D3D_OK);
    EXPECT_EQ(PixelAt(*plain, 3, 1), 0x11223344u);
    // Target is 2 x 1 and plain is 4 x 2; this copy does not scale, so differing sizes are
    // refused.
    EXPECT_EQ(device->GetRenderTargetData(target, plain), D3DERR_INVALIDCALL);
    // With no source rectangle all 4 x 2 pixels are to be copied, which do not fit into 2 x 1 even
    // at the origin. At 0x7FFFFFFF, adding the width would overflow a signed 32-bit sum, so the
    // bounds check must not wrap round.
    const struct {
        POINT at;
        HRESULT result;
    } points[] = {{{0, 0}, D3DERR_INVALIDCALL}, {{-1, 0}, D3DERR_INVALIDCALL}, {{0x7FFFFFFF, 0}, D3DERR_INVALIDCALL}};
    for (const auto& row : points) {
        EXPECT_EQ(device->UpdateSurface(plain, nullptr, target, &row.at), row.result);
    }
    // The right and bottom edges are exclusive, so this is the single pixel (3, 1), the one filled
    // just below at one pitch plus 3 * 4 bytes.
    const RECT one{3, 1, 4, 2};
    const POINT corner{1, 0};
    std::memset(plain->Pixels() + plain->Pitch() + 12, 0x7F, 4);
    EXPECT_EQ(device->UpdateSurface(plain, &one, target, &corner), D3D_OK);
    EXPECT_EQ(PixelAt(*target, 1, 0), 0x7F7F7F7Fu);
    target->Release();
    plain->Release();
    device->Release();
}

TEST(D3D9Surfaces, ResetWaitsForDefaultPoolResourcesAndTheLostState) {
    D3D9Machine& machine = Machine();
    machine = D3D9Machine{};
    IDirect3DDevice9* device = new IDirect3DDevice9(Window(4, 2));
    D3DPRESENT_PARAMETERS bigger = Window(8, 8);
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(2, 1, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, 0, &target, nullptr), D3D_OK);
    // The render target lives in the default pool, and Reset is refused until it is released.
    EXPECT_EQ(device->Reset(&bigger), D3DERR_INVALIDCALL);
    target->Release();
    // One entry answers all three calls that follow. While the device is lost even Reset fails; it
    // works only once the state is D3DERR_DEVICENOTRESET.
    machine.cooperativeLevels = {D3DERR_DEVICELOST};
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Reset(&bigger), D3DERR_DEVICELOST);
    machine.cooperativeLevels = {D3DERR_DEVICENOTRESET};
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Reset(&bigger), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->BoundTarget(0)->Desc().Width, 8u);
    device->Release();
}

TEST(D3D9Surfaces, OcclusionQueryAnswersBusyThenItsCount) {
    D3D9Machine& machine = Machine();
    machine = D3D9Machine{};
    machine.queryBusyCount = 2;
    machine.queryResult = 7;
    IDirect3DDevice9 device;
    IDirect3DQuery9* query = nullptr;
    ASSERT_EQ(device.CreateQuery(D3DQUERYTYPE_OCCLUSION, &query), D3D_OK);
    DWORD samples = 0;
    // Asking before the query has been issued is an error and uses up none of the two busy
    // answers.
    EXPECT_EQ(query->GetData(&samples, 4, D3DGETDATA_FLUSH), D3DERR_INVALIDCALL);
    EXPECT_EQ(query->Issue(D3DISSUE_BEGIN), D3D_OK);
    EXPECT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
    EXPECT_EQ(query->GetData(&samples, 4, D3DGETDATA_FLUSH), S_FALSE);
    EXPECT_EQ(query->GetData(&samples, 4, D3DGETDATA_FLUSH), S_FALSE);
    EXPECT_EQ(query->GetData(&samples, 4, D3DGETDATA_FLUSH), S_OK);
    EXPECT_EQ(samples, 7u);
    query->Release();
}

}  // namespace
}  // namespace d3d9api
