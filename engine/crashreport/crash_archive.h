#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/crashreport/i_report_archiver.h"

namespace zubo::crashreport {

class KestrixLog;

// An entry read back from an archive holds at most this many bytes: the parameter and device files
// are small, and a crafted archive must not expand without bound.
inline constexpr size_t kMaxReadEntryBytes = size_t{1} << 20;

// Report archives through minizip: one deflated entry per listed file, named by the file's name
// alone in UTF-8 (flag 0x800), made by version 36, dated by the file's local modification time.
class CrashArchive final : public IReportArchiver {
public:
    explicit CrashArchive(KestrixLog& log) : log(log) {}

    // The files packed whole are deleted once the archive closed without error.
    bool zipTo(const std::string& archivePath, const std::vector<std::string>& files) override;

private:
    KestrixLog& log;
};

// The named entry's bytes up to its first zero byte, at most kMaxReadEntryBytes; empty when the
// archive or the entry is missing, or the entry is larger.
std::string readZipEntry(const std::string& archivePath, const std::string& entryName, KestrixLog& log);
// The file's last modification as local DOS date (high half) and time (low half); false when it is
// not found.
bool getFileDosTime(const std::string& path, uint32_t& dosTime);

}  // namespace zubo::crashreport
