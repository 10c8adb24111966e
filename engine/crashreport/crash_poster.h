#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/crashreport/i_report_poster.h"

namespace zubo::crashreport {

class KestrixLog;
class SystemInfo;

// Posts report archives to the crash-report service as one multipart/form-data form each, over
// HTTPS with the server's certificate checked, within a 5-second limit.
class CrashPoster final : public IReportPoster {
public:
    CrashPoster(KestrixLog& log, SystemInfo& system);

    int postFileData(const std::string& url, const char* data, size_t size, const std::string& path,
                     const ParamTable& params, const Completion& done) override;

private:
    KestrixLog& log;
    SystemInfo& system;
    // The form's type with its boundary, and the agent.
    std::vector<std::string> headers;
};

}  // namespace zubo::crashreport
