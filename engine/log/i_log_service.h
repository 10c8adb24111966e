#pragma once

#include <cstdarg>
#include <cstdint>

#include "engine/utils/i_interface_mgr.h"

namespace zubo::log {

// The log service's interface face, published as "LogService". A line's kind picks
// its level: 0 and 1 error, 2 plain (0), 3 warning, 4 verbose (-20), 5 lowest (-100),
// any other kind is the level itself. OnRegistered stores the registry.
class ILogService : public IRegisteredService {
public:
    virtual void LogF(int32_t kind, int32_t channel, const char* format, ...) __attribute__((format(printf, 4, 5))) = 0;
    // Cut at 2047 characters.
    virtual void LogV(int32_t kind, int32_t channel, const char* format, va_list arguments)
        __attribute__((format(printf, 4, 0))) = 0;
    virtual void Log(int32_t kind, int32_t channel, const char* text) = 0;
    virtual void SetMinLevel(int32_t level) = 0;
    // Two slots without work of their own on this platform; each answers 0.
    virtual int32_t Reserved0() = 0;
    virtual int32_t Reserved1(const char* text) = 0;
};

}  // namespace zubo::log
