#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace zubo::gl {

struct GLAttribPointer {
    uint32_t buffer = 0;
    int32_t size = 0;
    uint32_t type = 0;
    uint8_t normalized = 0;
    int32_t stride = 0;
    const void* pointer = nullptr;
};

// The shadow of one context's GL bindings.
struct GLBindings {
    uint32_t textureUnitCount = 0;
    uint32_t vertexAttribCount = 0;
    uint32_t readFramebuffer = 0;
    uint32_t drawFramebuffer = 0;
    uint32_t renderbuffer = 0;
    uint32_t arrayBuffer = 0;
    uint32_t uniformBuffer = 0;
    uint32_t elementArrayBuffer = 0;
    uint32_t activeTexture = 0;
    std::vector<uint32_t> texture2D;
    std::vector<uint32_t> texture3D;
    std::vector<uint32_t> texture2DArray;
    std::vector<uint32_t> textureCubeMap;
    uint32_t program = 0;
    std::vector<uint8_t> attribEnabled;
    std::vector<uint32_t> attribDivisor;  // empty without glVertexAttribDivisor
    std::vector<GLAttribPointer> attribPointers;
    uint32_t vertexArray = 0;
    uint64_t enabledAttribMask = 0;
    // The element-array buffer is part of a vertex array's state: each array's binding, by array name.
    std::unordered_map<uint32_t, uint32_t> elementBufferOfVertexArray;

    // Sizes the per-unit and per-attribute arrays for the counts, zeroed.
    void AllocateArrays(bool divisors);
};

// One context's bindings and the lock that its owning thread and deletions on other threads share.
struct GLStateRecord {
    GLBindings bindings;
    std::mutex lock;

    GLStateRecord() = default;
    explicit GLStateRecord(const GLBindings& copied) : bindings(copied) {}
};

}  // namespace zubo::gl
