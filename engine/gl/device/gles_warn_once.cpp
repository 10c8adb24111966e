#include "engine/gl/device/gles_warn_once.h"

#include <mutex>
#include <set>
#include <tuple>

#include "engine/utils/hashing.h"

namespace zubo::device {

bool WarnOnce(WarnKind kind, const char* model, const char* material, uint32_t index) {
    // The whole key is kept: folding it into one word let unrelated warnings silence each other.
    using Key = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>;
    static std::mutex lock;
    static std::set<Key> seen;
    const uint32_t modelHash = model != nullptr ? common::HashString(model) : 0;
    const uint32_t materialHash = material != nullptr ? common::HashString(material) : 0;
    std::lock_guard<std::mutex> guard(lock);
    return seen.emplace(static_cast<uint32_t>(kind), modelHash, materialHash, index).second;
}

}  // namespace zubo::device
