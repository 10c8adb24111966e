#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/async_data.h"

namespace zubo::python {

// The census of running processes, run on the asynchronous loader: the image path of every
// process whose image could be read, with the MD5 of that image. Counted: the creator holds one
// reference and each event waiting for it another.
class GetAllProcessInfoData final : public common::AsyncData {
public:
    using Image = std::pair<std::string, std::string>;

    GetAllProcessInfoData();

    // 1 until the census has run.
    int32_t GetProgress() override;
    // Hands the census to the asynchronous loader.
    void Start() override;
    int32_t Load() override;
    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    // The last release withdraws the census from the loader first.
    void Release() override;

    // (image path, 32 lowercase hexadecimal digits), once the census has run.
    const std::vector<Image>& GetImages() const { return images; }

private:
    ~GetAllProcessInfoData() override = default;

    std::atomic<int32_t> references{1};
    std::vector<Image> images;
};

}  // namespace zubo::python
