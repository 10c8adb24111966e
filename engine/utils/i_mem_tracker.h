#pragma once

#include <cstdint>

namespace zubo::utils {

// The interface of the outside allocation tracker ("memwatcher.dll", reached through its
// "GetIntf"): what each operation measures is the tracker's own business.
class IMemTracker {
public:
    // Takes the profiler's mode at start and the commands handed on later.
    virtual void Call0(int32_t value) = 0;
    virtual void Call1() = 0;
    virtual void Call2(const char* tag) = 0;
    virtual void Call3() = 0;
    virtual uint64_t Query4() = 0;
    virtual uint64_t Query5() = 0;
    virtual uint64_t Query6() = 0;
    virtual uint64_t Query7() = 0;
    // The bytes allocated so far.
    virtual uint64_t Query8() = 0;
    virtual uint64_t Query9() = 0;
    // The profiler is done with the tracker.
    virtual void Release() = 0;

protected:
    ~IMemTracker() = default;
};

}  // namespace zubo::utils
