#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/math3d/rect.h"
#include "engine/utils/ref_ptr.h"

namespace zubo {
template <typename T, uint32_t N, size_t Alignment>
class BlockPool;
}

namespace zubo::game {
class IAsyncLoader;
}

namespace zubo::render {

class ITexture;

// What a stage parameter holds, as its stage's operation decides.
enum class ShaderParamType : uint32_t { kNone = 0, kTexture = 1, kColor = 2, kFloat = 3, kMatrix = 4, kHsl = 5 };

struct ShaderParam {
    ShaderParamType type = ShaderParamType::kNone;
    RefPtr<ITexture> texture;
    // Source texels, x1 and y1 exclusive.
    math3d::_Rect<int32_t> source;
    float color[4] = {};
    float value = 0.0f;
    // Made when first set.
    std::unique_ptr<std::array<float, 16>> matrix;
    int32_t hsl[3] = {};
};

// 0 <= x0 <= x1 <= width and the same down the rows.
bool RectLiesInside(const math3d::_Rect<int32_t>& rect, uint32_t width, uint32_t height);

struct ShaderStage {
    uint32_t code = 0;
    // Target texels, x1 and y1 exclusive.
    math3d::_Rect<int32_t> rect;
    ShaderParam params[2];
};

// One run of a texture shader: the target and the stages. It runs on the calling thread or, started, on a loader
// worker; counted, it goes back to its pool at its last release.
class ShaderData final : public common::AsyncData {
public:
    static ShaderData* New(game::IAsyncLoader* loader);

    int32_t GetProgress() override;
    // Queues the run on the loader at the priority, or runs it here without a loader.
    void Start() override;
    // Paints the target from the stages; below 0 when nothing reached the target.
    int32_t Load() override;
    void Release() override;

    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    bool IsBusy() const { return busy.load(std::memory_order_acquire) != 0; }
    void SetPriority(int32_t value) { priority = value; }
    std::vector<ShaderStage>& GetStages() { return stages; }
    ITexture* GetTarget() const { return target.Get(); }
    void SetTarget(ITexture* texture) { target = texture; }

private:
    template <typename T, uint32_t N, size_t Alignment>
    friend class zubo::BlockPool;
    explicit ShaderData(game::IAsyncLoader* loader);
    ~ShaderData() override = default;

    // The picture into the target, converted to its format; false when it cannot reach it.
    bool WriteTarget(uint32_t width, uint32_t height);

    std::vector<ShaderStage> stages;
    RefPtr<ITexture> target;
    // The picture the stages paint, 0xAARRGGBB rows; kept between runs for its storage.
    std::vector<uint32_t> picture;
    std::atomic<int32_t> busy{1};
    std::atomic<int32_t> references{1};
    game::IAsyncLoader* loader;
    int32_t priority = 0;
};

}  // namespace zubo::render
