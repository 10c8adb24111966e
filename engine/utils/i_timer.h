#pragma once

namespace zubo::utils {

// A stopwatch. The creator owns it and ends it with Release.
class ITimer {
public:
    virtual ~ITimer() = default;
    // The start becomes now.
    virtual void Reset() = 0;
    virtual double GetElapsedMs() = 0;
    virtual double GetElapsedSeconds() = 0;
    // True (and restarted) once at least limitMs have passed.
    virtual bool CheckElapsed(float limitMs) = 0;
    virtual void Release() = 0;
};

}  // namespace zubo::utils
