#pragma once

#include <cstdint>
#include <string>

namespace zubo::render {

class VertexFormat;

// Device bytes held, the vertex and the index storage apart.
struct HeldBytes {
    uint64_t vertex = 0;
    uint64_t index = 0;

    uint64_t Total() const { return vertex + index; }
    HeldBytes& operator+=(const HeldBytes& other) {
        vertex += other.vertex;
        index += other.index;
        return *this;
    }
};

// What plain buffers and pools share: a name for statistics, a format, a primitive type, and the life
// cycle of their device resources.
class VertexBufferBase {
public:
    static constexpr uint32_t kIndexSize = 2;

    explicit VertexBufferBase(std::string name) : name(std::move(name)) {}
    VertexBufferBase(const VertexBufferBase&) = delete;
    VertexBufferBase& operator=(const VertexBufferBase&) = delete;
    virtual ~VertexBufferBase() = default;

    virtual void SetFormat(VertexFormat* value) { format = value; }
    virtual bool CreateResources() = 0;
    virtual void ReleaseResources() = 0;
    virtual bool RestoreResources() = 0;
    virtual void ReleaseDeviceBuffers() = 0;

    const std::string& GetName() const { return name; }
    VertexFormat* GetVertexFormat() const { return format; }
    uint32_t GetPrimitiveType() const { return primitiveType; }
    bool IsReady() const { return resourcesReady != 0; }
    bool IsRestored() const { return restored != 0; }
    bool IsUnchanged() const { return unchanged != 0; }

protected:
    std::string name;
    VertexFormat* format = nullptr;
    uint32_t primitiveType = 0;
    uint32_t resourcesReady = 0;
    uint32_t restored = 0;
    uint8_t unchanged = 0;
};

}  // namespace zubo::render
