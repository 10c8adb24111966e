#pragma once

namespace zubo::crashreport {

// The process's native crash hook, which writes the dump and the crash files when a thread faults.
class ICrashFilter {
public:
    virtual ~ICrashFilter() = default;
    // Installs the hook; true when it took the place of another handler.
    virtual bool install() = 0;
};

}  // namespace zubo::crashreport
