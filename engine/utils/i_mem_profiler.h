#pragma once

namespace zubo::utils {

// The optional memory profiler of an outside library ("IMemProfiler_1.0"); nothing in the
// program publishes it.
class IMemProfiler {
public:
    virtual void Start(const char* name) = 0;
    virtual void Dump(const char* name) = 0;

protected:
    ~IMemProfiler() = default;
};

}  // namespace zubo::utils
