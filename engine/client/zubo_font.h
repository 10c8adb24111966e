#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/utils/i_base.h"

namespace zubo::toolkit {

// A font as callers ask for it; family names are GBK bytes.
struct FontDesc {
    std::string name;
    std::string secondaryName;
    float size = 12.0f;
    uint32_t kind = 2;  // a successful load sets 5
    bool italic = false;
    bool bold = false;
};

// One rendered character: one byte per pixel from 0 (empty) to greyLevels - 1 (full), rows
// pitch bytes apart; top is measured upwards from the baseline.
struct FontGlyph {
    uint32_t width = 0;
    uint32_t rows = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t pitch = 0;
    uint32_t greyLevels = 0;
    int32_t advanceX = 0;
    int32_t advanceY = 0;
    uint32_t bufferSize = 0;
    std::shared_ptr<uint8_t[]> buffer;
};

// The type mark that both system-font back ends answer to.
inline constexpr int32_t kSystemFontTypeId = 6013;

class ZuboFont : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 6012;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "ZuboFont"; }

    // Loads once through LoadImpl; on success keeps the description as LoadImpl left it.
    bool Load(FontDesc& description);

    FontDesc desc;
    bool loaded = false;
    // Pixels: ascender above the baseline (positive), descender below it (negative), and
    // lineHeight from one baseline to the next.
    float ascender = 0.0f;
    float descender = 0.0f;
    float height = 0.0f;
    float lineHeight = 0.0f;

protected:
    virtual bool LoadImpl(FontDesc& description) = 0;
};

}  // namespace zubo::toolkit
