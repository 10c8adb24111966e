/*
 * Keeps a buffer's contents in ordinary memory, zeroed at creation, and lends out a pointer into
 * it between Lock and Unlock, with one lock at a time.
 */
#include "platform/d3d9/d3d9_buffer.h"

#include "platform/d3d9/d3d9_machine.h"

namespace d3d9api {

BufferMemory::BufferMemory(UINT length, DWORD usage, D3DPOOL pool)
    : length(length), usage(usage), pool(pool), bytes(new uint8_t[length]()) {}

HRESULT BufferMemory::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    const HRESULT injected = Machine().Call("Buffer::Lock", FormatNumbers({offset, size, flags}));
    if (FAILED(injected)) {
        return injected;
    }
    // The sum is made in 64 bits, so a large offset plus size cannot wrap round and pass the
    // check. In a 100-byte buffer, offset 60 with size 40 fits and size 41 does not.
    const uint64_t end = uint64_t{offset} + (size == 0 && offset == 0 ? length : size);
    if (data == nullptr || locked || end > length || (size == 0 && offset != 0)) {
        return D3DERR_INVALIDCALL;
    }
    locked = true;
    *data = bytes.get() + offset;
    return D3D_OK;
}

HRESULT BufferMemory::Unlock() {
    if (!locked) {
        return D3DERR_INVALIDCALL;
    }
    locked = false;
    return D3D_OK;
}

}  // namespace d3d9api
