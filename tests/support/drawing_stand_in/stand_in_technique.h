#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/null_technique.h"

namespace zubo::render::stand_in {

// A technique of the tests: a kind, passes with the queues they name, a bound post-process
// target, and the colour the drawing stand-in fills an item's rectangle with.
class StandInTechnique final : public ::zubo::testing::NullTechnique {
public:
    explicit StandInTechnique(std::vector<uint8_t> passQueues = {0}, uint32_t kind = 1)
        : passQueues(std::move(passQueues)), kind(kind) {}

    void AddRef() override { ++references; }
    void Release() override { --references; }
    uint32_t GetKind() override { return kind; }
    const char* GetName() override { return name.c_str(); }
    bool GetPassCount(uint32_t* count) override {
        *count = static_cast<uint32_t>(passQueues.size());
        return true;
    }
    void SetName(const char* text) override { name = text; }
    uint8_t GetPassQueueId(uint32_t pass) override { return pass < passQueues.size() ? passQueues[pass] : 0; }
    std::shared_ptr<IPostProcessTarget> GetRenderTarget() override { return target; }

    std::vector<uint8_t> passQueues;
    uint32_t kind;
    std::shared_ptr<IPostProcessTarget> target;
    // Red, green, blue and alpha, each 0 to 1.
    std::array<float, 4> color{1, 1, 1, 1};
    std::string name = "stand_in::solid";
    int references = 1;
};

}  // namespace zubo::render::stand_in
