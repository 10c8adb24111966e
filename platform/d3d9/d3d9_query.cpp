/*
 * Acts out an occlusion query from numbers fixed at construction. Issue arms it through the end
 * flag, then GetData counts down its busy answers before it copies the samples. Both ask Machine()
 * first and pass on its failure with the query's state unchanged.
 */
#include "platform/d3d9/d3d9_query.h"

#include <cstring>
#include <string>

#include "platform/d3d9/d3d9_machine.h"

namespace d3d9api {

HRESULT IDirect3DQuery9::Issue(DWORD flags) {
    const HRESULT injected = Machine().Call("Query::Issue", std::to_string(flags));
    if (FAILED(injected)) {
        return injected;
    }
    // Issuing without the end bit, as with begin alone, makes GetData fail until the next end.
    ended = (flags & D3DISSUE_END) != 0;
    return D3D_OK;
}

HRESULT IDirect3DQuery9::GetData(void* data, DWORD size, DWORD flags) {
    const HRESULT injected = Machine().Call("Query::GetData", std::to_string(size) + ", " + std::to_string(flags));
    if (FAILED(injected)) {
        return injected;
    }
    // Checked before the countdown, so a rejected call uses up no busy answer.
    if (!ended || (data != nullptr && size != sizeof(samples))) {
        return D3DERR_INVALIDCALL;
    }
    if (busyCount > 0) {
        --busyCount;
        return S_FALSE;
    }
    if (data != nullptr) {
        std::memcpy(data, &samples, sizeof(samples));
    }
    return S_OK;
}

}  // namespace d3d9api
