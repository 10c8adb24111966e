#pragma once

#include <cstdint>

namespace zubo::common {

// A sink of the engine log. Write, Open and Close run under the log's output lock;
// Update runs on the main thread without it.
class ILogOutput {
public:
    // One line; the prefix may be empty.
    virtual void Write(int32_t channel, const char* prefix, const char* text) = 0;
    virtual void SetOption(const char* name, const char* value) = 0;
    // 0 on success or a negative code.
    virtual int32_t Open() = 0;
    virtual int32_t Close() = 0;
    virtual void Update() = 0;
    // The opened file's path; null for outputs without a file.
    virtual const char* GetPath() = 0;

    virtual ~ILogOutput() = default;
};

}  // namespace zubo::common
