#pragma once

#include <cstring>

#include "engine/d3d9device/d3d9errors.h"
#include "platform/d3d9/d3d9_buffer.h"

namespace d3d9api {
class IDirect3DDevice9;
}

namespace zubo::device {

// What vertex and index buffers share over their API buffer: locks of a range, updates, the first fill. Failures
// log the Direct3D error line with the buffer's own source file.
template <typename Base, typename Api>
class D3D9Buffer : public Base {
public:
    D3D9Buffer(d3d9api::IDirect3DDevice9* device, uint32_t size, uint32_t usage, const char* source)
        : Base(size, usage), device(device), source(source) {}
    ~D3D9Buffer() override { ReleaseAndClear(buffer); }

    void* Lock(unsigned offset, unsigned size, bool) override {
        void* data = nullptr;
        if (size == 0 || buffer == nullptr ||
            d3d9api::FAILED(Check(buffer->Lock(offset, size, &data, 0), "Lock", __LINE__))) {
            return nullptr;
        }
        return data;
    }
    void Unlock(unsigned, unsigned) override {
        if (buffer != nullptr) {
            Check(buffer->Unlock(), "Unlock", __LINE__);
        }
    }
    void Update(unsigned offset, unsigned size, const void* data) override {
        void* locked = Lock(offset, size, false);
        if (locked != nullptr) {
            std::memcpy(locked, data, size);
            Unlock(offset, size);
        }
    }
    // Null until Init made it.
    Api* GetBuffer() const { return buffer; }

protected:
    void Fill(const void* data) {
        if (data != nullptr) {
            Update(0, this->size, data);
        }
    }
    d3d9api::HRESULT Check(d3d9api::HRESULT result, const char* function, int line) const {
        return d3d9api::FAILED(result) ? LogDx9Error(result, function, line, source) : result;
    }

    d3d9api::IDirect3DDevice9* device;
    Api* buffer = nullptr;

private:
    const char* source;
};

}  // namespace zubo::device
