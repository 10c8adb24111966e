#pragma once

#include <memory>

namespace zubo::dyntex {

// Where dynamic textures report; nothing is reported while no sink is installed.
class IDynamicTextureLog {
public:
    virtual ~IDynamicTextureLog() = default;
    virtual void Print(const char* text) = 0;
};

void SetDynamicTextureLog(std::shared_ptr<IDynamicTextureLog> sink);
void DynamicTextureLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zubo::dyntex
