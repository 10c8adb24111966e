#pragma once

#include <string>
#include <vector>

namespace zubo::crashreport {

// Packs report files into a report archive.
class IReportArchiver {
public:
    virtual ~IReportArchiver() = default;
    // One entry per listed file, in list order; true when the archive was closed without error, and
    // then the files packed whole are deleted.
    virtual bool zipTo(const std::string& archivePath, const std::vector<std::string>& files) = 0;
};

}  // namespace zubo::crashreport
