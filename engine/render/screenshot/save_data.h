#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/game/async_data.h"
#include "engine/render/screenshot_request.h"

namespace zubo::image {
class Surface;
}

namespace zubo::render {

// One screenshot: the captured back buffer saved into a file (whole, or a region scaled to a size) or
// resampled into a caller's array. Its progress is 1 while pending, then 0 on success or -1 on failure.
// Counted: the caller's reference and, while it runs, the loader's.
class SaveData final : public common::AsyncData {
public:
    using Form = ScreenshotRequest::Form;
    using Request = ScreenshotRequest;
    // The word of a task nobody waits for: it releases itself when it ends.
    static constexpr intptr_t kDisposeWhenDone = 1;

    // Logs the form's running count at level 10 as "SaveData New:%d".
    static SaveData* Create(Request request);

    int32_t GetProgress() override { return progress.load(std::memory_order_acquire); }
    // Hands the task to the asynchronous loader, or runs it here when there is none.
    void Start() override;
    int32_t Load() override;
    void Release() override;
    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }

    // The captured back buffer; a task without one fails.
    void SetImage(std::shared_ptr<image::Surface> captured) { image = std::move(captured); }
    const Request& GetRequest() const { return request; }

private:
    explicit SaveData(Request request);
    ~SaveData() override = default;

    bool Save();

    Request request;
    std::shared_ptr<image::Surface> image;
    std::atomic<int32_t> progress{1};
    std::atomic<int32_t> references{1};
};

}  // namespace zubo::render
