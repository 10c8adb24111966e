#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_types.h"

namespace d3d9api {

// One display adapter as the machine reports it.
struct D3D9Adapter {
    D3DADAPTER_IDENTIFIER9 identifier{};
    // Modes of D3DFMT_X8R8G8B8.
    std::vector<D3DDISPLAYMODE> modes;
    D3DDISPLAYMODE desktop{};
    D3DCAPS9 caps{};
    // CheckDeviceType answers for a window and for full screen.
    bool windowed = true;
    bool fullScreen = true;
};

// A constant the shader compiler reports in an entry point's constant table: register set (0 bool, 1 int4,
// 2 float4, 3 sampler), first register and register count, rows and columns, parameter type.
struct D3DXConstantSpec {
    std::string name;
    UINT registerSet = 2;
    UINT index = 0;
    UINT count = 1;
    UINT rows = 1;
    UINT columns = 4;
    UINT type = 3;
};

// The graphics hardware the Direct3D object finds: adapters, format answers and what fails. Tests set it.
struct D3D9Machine {
    bool createFails = false;
    std::vector<D3D9Adapter> adapters;
    // Formats CheckDeviceFormat accepts, as depth-stencil surfaces and as anything else.
    std::set<D3DFORMAT> depthStencilFormats;
    std::set<D3DFORMAT> otherFormats;
    bool depthStencilMatch = true;
    // The highest sample count CheckDeviceMultiSampleType accepts (0 none), and its quality levels.
    UINT maxMultisample = 0;
    DWORD multisampleQualities = 1;
    // Whether CreateDevice succeeds for adapter, device type and behaviour flags; empty accepts every call.
    std::function<bool(UINT, D3DDEVTYPE, DWORD)> acceptDevice;
    // What TestCooperativeLevel answers next; the last answer stays until a Reset succeeds.
    std::deque<HRESULT> cooperativeLevels;
    // GetData of an occlusion query answers S_FALSE this many times, then the sample count.
    UINT queryBusyCount = 0;
    DWORD queryResult = 0;
    // The shader compiler: the constants of each entry point, the texts that make a source fail, the profiles
    // the device supports best.
    std::map<std::string, std::vector<D3DXConstantSpec>> shaderConstants;
    std::vector<std::string> brokenShaderMarks;
    std::string vertexProfile = "vs_3_0";
    std::string pixelProfile = "ps_3_0";
    // Per call name, the results the next calls return in place of their own.
    std::map<std::string, std::deque<HRESULT>> failures;
    // Every call of the device, the Direct3D object and the event markers, as "Name(arguments)".
    std::vector<std::string> calls;

    // Records the call; returns an injected failure for it, else D3D_OK.
    HRESULT Call(const char* name, const std::string& arguments = {});
    size_t Count(const std::string& name) const;
};

// Call arguments as the record writes them: numbers joined by ", ", pointers as %p prints them.
std::string FormatNumbers(std::initializer_list<uint64_t> values);
std::string FormatPointer(const void* pointer);

// The machine of the process.
D3D9Machine& Machine();

}  // namespace d3d9api
