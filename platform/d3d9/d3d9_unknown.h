#pragma once

#include <atomic>
#include <memory>
#include <type_traits>

#include "platform/d3d9/d3d9_types.h"

namespace d3d9api {

// Reference counting of every interface: made with one reference, deleted by the Release that ends the last.
class D3DUnknown {
public:
    D3DUnknown() = default;
    D3DUnknown(const D3DUnknown&) = delete;
    D3DUnknown& operator=(const D3DUnknown&) = delete;

    DWORD AddRef() { return ++references; }
    DWORD Release() {
        const DWORD left = --references;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    DWORD References() const { return references; }

protected:
    virtual ~D3DUnknown() = default;

private:
    std::atomic<DWORD> references{1};
};

// Points slot at object, holding a reference on it and dropping the one on what slot held.
template <typename T>
void Hold(T*& slot, std::type_identity_t<T>* object) {
    if (object != nullptr) {
        object->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = object;
}

// Counts the default-pool resources alive on one device, which Reset refuses to outlive.
class DefaultPoolMark {
public:
    explicit DefaultPoolMark(std::shared_ptr<std::atomic<int>> live) : live(std::move(live)) {
        if (this->live) {
            ++*this->live;
        }
    }
    DefaultPoolMark(const DefaultPoolMark&) = delete;
    DefaultPoolMark& operator=(const DefaultPoolMark&) = delete;
    ~DefaultPoolMark() {
        if (live) {
            --*live;
        }
    }

private:
    std::shared_ptr<std::atomic<int>> live;
};

// Bytes per pixel of the formats surfaces and textures can have here; 0 for any other and for block formats.
UINT BytesPerPixel(D3DFORMAT format);
// Bytes of one 4 x 4 block of a block-compressed format; 0 for any other.
UINT BlockBytes(D3DFORMAT format);

}  // namespace d3d9api
