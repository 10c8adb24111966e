#pragma once

#include <cstdint>
#include <memory>

#include "engine/client/zubo_font.h"

struct FTC_ManagerRec_;
struct FTC_ScalerRec_;

namespace zubo::toolkit {

// A face of an added font file at one pixel size, served by the FreeType cache manager.
class FreeTypeFont final : public ZuboFont {
public:
    static constexpr int32_t kTypeId = 6014;

    FreeTypeFont(uint32_t faceId, FTC_ManagerRec_* cacheManager);
    ~FreeTypeFont() override;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "FreeTypeFont"; }

    uint32_t GetFaceId() const { return faceId; }
    FTC_ScalerRec_* GetScaler() const { return scaler.get(); }
    FTC_ManagerRec_* GetCacheManager() const { return cacheManager; }

    // From size metrics: the height plus the line gap.
    static float LineHeightOf(float ascender, float descender, float height) {
        return 2.0f * height - ascender + descender;
    }

protected:
    bool LoadImpl(FontDesc& description) override;

private:
    uint32_t faceId;
    std::unique_ptr<FTC_ScalerRec_> scaler;
    FTC_ManagerRec_* cacheManager;
};

}  // namespace zubo::toolkit
