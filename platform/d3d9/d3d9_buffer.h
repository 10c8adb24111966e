#pragma once

#include <memory>

#include "platform/d3d9/d3d9_unknown.h"

namespace d3d9api {

// The bytes of a vertex or index buffer; a lock hands out a range of them.
class BufferMemory : public D3DUnknown {
public:
    BufferMemory(UINT length, DWORD usage, D3DPOOL pool);

    // Size 0 with offset 0 locks the whole buffer; the range must lie inside.
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();

    UINT Length() const { return length; }
    D3DPOOL Pool() const { return pool; }
    const uint8_t* Bytes() const { return bytes.get(); }

private:
    UINT length;
    DWORD usage;
    D3DPOOL pool;
    std::unique_ptr<uint8_t[]> bytes;
    bool locked = false;
};

class IDirect3DVertexBuffer9 : public BufferMemory {
public:
    using BufferMemory::BufferMemory;
};

class IDirect3DIndexBuffer9 : public BufferMemory {
public:
    IDirect3DIndexBuffer9(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
        : BufferMemory(length, usage, pool), format(format) {}
    D3DFORMAT Format() const { return format; }

private:
    D3DFORMAT format;
};

}  // namespace d3d9api
