#pragma once

#include <cstdint>

namespace zubo::common {
class AsyncData;
}

namespace zubo::game {

// Makes the data objects of one resource file type for the asynchronous loader.
class IResLoader {
public:
    virtual ~IResLoader() = default;
    // Finds or creates the data object of the name; null when there is none.
    virtual common::AsyncData* Create(const char* name, uint32_t flags) = 0;
    virtual void Notify(void* value) = 0;
};

}  // namespace zubo::game
