#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zubo::render {

class IMaterial;
class IParamTable;
class RenderContext;

// One draw item handed to a technique extension, reused from frame to frame.
struct ExtContext {
    ExtContext() = default;
    ~ExtContext();
    ExtContext(const ExtContext&) = delete;
    ExtContext& operator=(const ExtContext&) = delete;

    // Keeps a reference to the new material and drops the old one.
    void SetMaterial(IMaterial* value);

    RenderContext* renderContext = nullptr;
    IMaterial* material = nullptr;
    // The extension's parameter table; null means the passes use the item's own material.
    IParamTable* param = nullptr;
    std::array<float, 16> matrix{};
    std::vector<uint32_t> extra;
    // Only views of the same layer draw the item.
    uint8_t viewLayer = 1;
};

}  // namespace zubo::render
