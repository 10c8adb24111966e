#pragma once

namespace zubo {

// Empty marker base of the engine's shared objects; it adds no fields and no virtual operations.
class WatcherObject {};

}  // namespace zubo
