#include "engine/gl/device/gles_warn_once.h"

#include <mutex>
#include <unordered_set>

#include "engine/utils/hashing.h"

namespace zubo::device {

bool WarnOnce(WarnKind kind, const char* model, const char* material, uint32_t index) {
    static std::mutex lock;
    static std::unordered_set<uint32_t> seen;
    const uint32_t modelHash = model != nullptr ? common::HashString(model) : 0;
    const uint32_t materialHash = material != nullptr ? common::HashString(material) : 0;
    const uint32_t key = modelHash ^ materialHash ^ (((static_cast<uint32_t>(kind) << 8) ^ index) << 16);
    std::lock_guard<std::mutex> guard(lock);
    return seen.insert(key).second;
}

}  // namespace zubo::device
