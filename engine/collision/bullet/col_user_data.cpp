#include "engine/collision/bullet/col_user_data.h"

#include <atomic>

namespace zubo::collision {
namespace {

// Objects are made on loader workers too (terrain chunks, scene nodes).
std::atomic<uint16_t> g_nextId{0};

}  // namespace

uint16_t NextObjectId() { return g_nextId.fetch_add(1, std::memory_order_relaxed); }

}  // namespace zubo::collision
