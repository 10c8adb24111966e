#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/crashreport/report_params.h"

namespace zubo::crashreport {

// Sends one report archive to the crash-report service.
class IReportPoster {
public:
    // The archive's path and the answer's HTTP status, or 1 when the transfer failed.
    using Completion = std::function<void(const std::string& path, int code)>;

    virtual ~IReportPoster() = default;
    // Posts the archive's bytes with the parameters; 0 when the transfer completed, whatever the
    // status, -1 otherwise. Runs on the calling thread and calls done, when given, as the post ends.
    virtual int postFileData(const std::string& url, const char* data, size_t size, const std::string& path,
                             const ParamTable& params, const Completion& done) = 0;
};

}  // namespace zubo::crashreport
