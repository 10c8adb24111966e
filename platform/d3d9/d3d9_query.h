#pragma once

#include "platform/d3d9/d3d9_unknown.h"

namespace d3d9api {

// An occlusion query: GetData answers S_FALSE a set number of times after its end, then the sample count.
class IDirect3DQuery9 : public D3DUnknown {
public:
    IDirect3DQuery9(UINT busyCount, DWORD samples) : busyCount(busyCount), samples(samples) {}

    HRESULT Issue(DWORD flags);
    HRESULT GetData(void* data, DWORD size, DWORD flags);

private:
    UINT busyCount;
    DWORD samples;
    bool ended = false;
};

}  // namespace d3d9api
