/*
 * Runs the crash archive code against real files in a scratch folder and checks the result from
 * both directions. Archives written by zipTo are examined with unzip, zipinfo and Python's
 * zipfile, so a mistake shared by this project's writer and reader cannot hide; archives written
 * by Python are read back through readZipEntry. The tests also pin which source files zipTo
 * deletes, and how a modification time is packed into a DOS time. The external tools must be
 * installed for the checks to pass.
 */
#include "engine/crashreport/crash_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/crashreport/kestrix_log.h"
#include "tests/support/command_run.h"
#include "tests/support/temp_path.h"

namespace zubo::crashreport {
namespace {

namespace fs = std::filesystem;

// The script sees the argument as sys.argv[1]. Only its output comes back, not its exit status, so
// a script that fails shows up as missing text in the caller's checks.
std::string Python(const std::string& script, const std::string& argument) {
    return testing::RunCommand({"python3", "-c", script, argument}).out;
}

class CrashArchiveTest : public ::testing::Test {
protected:
    // With an empty folder, Put would resolve its relative paths against the working directory, so
    // the test stops here first.
    void SetUp() override { ASSERT_FALSE(folder.empty()); }

    // The temporary stream is closed at the end of its statement, so the content is written out
    // before the path is returned.
    fs::path Put(const fs::path& relative, const std::string& content) {
        fs::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative, std::ios::binary) << content;
        return folder / relative;
    }

    // Declaration order matters: folder is initialised from scratch, and archive from log.
    const testing::ScratchFolder scratch{"crash-archive"};
    const fs::path folder = scratch.Path();
    KestrixLog log{""};
    CrashArchive archive{log};
};

TEST_F(CrashArchiveTest, EntriesAreDeflatedUtf8NamedAndDatedInLocalTime) {
    const fs::path first = Put("a/report.txt", std::string(5000, 'r'));
    const fs::path second = Put("b/report.txt", "second");
    const fs::path wide = Put("\xe5\x88\x86.log", "wide");
    // Never created, yet zipTo must still succeed and list it.
    const fs::path missing = folder / "missing.dmp";
    const std::string path = (folder / "SCRIPT_ERROR_1_crash.zip").string();
    ASSERT_TRUE(archive.zipTo(path, {first.string(), second.string(), wide.string(), missing.string()}));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_FALSE(fs::exists(wide));

    EXPECT_EQ(testing::RunCommand({"unzip", "-t", path}).status, 0);
    const std::string info = testing::RunCommand({"zipinfo", "-v", path}).out;
    EXPECT_NE(info.find("version of encoding software:                   3.6"), std::string::npos) << info;
    EXPECT_NE(info.find("compression method:                             deflated"), std::string::npos) << info;

    // Python's zipfile reads every entry back: name, UTF-8 flag, method, size, date and bytes.
    const std::string listing = Python(
        "import sys, zipfile\n"
        "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
        "    data = zipfile.ZipFile(sys.argv[1]).read(i)\n"
        "    print(i.filename, hex(i.flag_bits & 0x800), i.compress_type, i.file_size, i.date_time, data[:6])",
        path);
    // The sources were written just now, so their entries must carry today's local date; tm_year
    // counts from 1900 and tm_mon from 0.
    std::tm local{};
    const time_t now = std::time(nullptr);
    localtime_r(&now, &local);
    char today[32];
    std::snprintf(today, sizeof(today), "(%d, %d, %d, ", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // 0x800 is the flag for a UTF-8 name, 8 the deflate method and 5000 the uncompressed size.
    EXPECT_NE(listing.find(std::string("report.txt 0x800 8 5000 ") + today), std::string::npos) << listing;
    EXPECT_NE(listing.find("b'rrrrrr'"), std::string::npos) << listing;
    EXPECT_NE(listing.find("report.txt 0x800 8 6 "), std::string::npos) << "two entries of one name: " << listing;
    EXPECT_NE(listing.find("\xe5\x88\x86.log 0x800 8 4 "), std::string::npos) << listing;
    // The missing file leaves an empty entry whose DOS time is 0, which zipfile decodes as year
    // 1980 with month and day 0.
    EXPECT_NE(listing.find("missing.dmp 0x800 8 0 (1980, 0, 0, 0, 0, 0) b''"), std::string::npos) << listing;
}

TEST_F(CrashArchiveTest, OnlyFilesPackedWholeAreDeleted) {
    const fs::path kept = folder / "a-folder";
    fs::create_directories(kept);
    const fs::path packed = Put("packed.txt", "packed");
    ASSERT_TRUE(archive.zipTo((folder / "OTHER_1_crash.zip").string(), {kept.string(), packed.string()}));
    EXPECT_TRUE(fs::exists(kept)) << "a file that could not be read stays for the next start";
    EXPECT_FALSE(fs::exists(packed));
    // An empty list is refused before any archive appears on disk.
    EXPECT_FALSE(archive.zipTo((folder / "OTHER_2_crash.zip").string(), {}));
    EXPECT_FALSE(fs::exists(folder / "OTHER_2_crash.zip"));
    EXPECT_FALSE(archive.zipTo((folder / "no" / "such" / "x_crash.zip").string(), {packed.string()}));
}

// Archives made by Python's zipfile, stored and deflated, read back entry by entry.
TEST_F(CrashArchiveTest, EntriesAreReadBackUpToAZeroByteAndWithinTheCap) {
    const std::string path = (folder / "python_crash.zip").string();
    Python(
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    z.writestr('kestrixParam.txt', 'client_v:1.0-error_type:SCRIPT_ERROR', zipfile.ZIP_STORED)\n"
        "    z.writestr('mymaindump.di', 'timestamp=17\\nudid=x\\n', zipfile.ZIP_DEFLATED)\n"
        "    z.writestr('zero.txt', b'before\\x00after', zipfile.ZIP_DEFLATED)\n"
        "    z.writestr('big.bin', b'a' * (2 << 20), zipfile.ZIP_DEFLATED)\n",
        path);
    EXPECT_EQ(readZipEntry(path, "kestrixParam.txt", log), "client_v:1.0-error_type:SCRIPT_ERROR");
    EXPECT_EQ(readZipEntry(path, "mymaindump.di", log), "timestamp=17\nudid=x\n");
    // Of the 12 bytes stored, only the 6 ahead of the zero byte come back.
    EXPECT_EQ(readZipEntry(path, "zero.txt", log), "before");
    // The entry unpacks to 2 << 20 = 2097152 bytes. The result is an empty string, the same as for
    // an absent entry or archive below, so the return value alone does not tell these cases apart.
    EXPECT_EQ(readZipEntry(path, "big.bin", log), "") << "an entry past the cap is not read";
    EXPECT_EQ(readZipEntry(path, "absent.txt", log), "");
    EXPECT_EQ(readZipEntry((folder / "none.zip").string(), "kestrixParam.txt", log), "");
}

TEST_F(CrashArchiveTest, DosTimesAreTheLocalModificationTime) {
    const fs::path file = Put("dated.txt", "x");
    std::tm when{};
    when.tm_year = 2021 - 1900;
    when.tm_mon = 6;
    when.tm_mday = 15;
    when.tm_hour = 13;
    when.tm_min = 45;
    when.tm_sec = 31;
    // A negative value lets mktime work out whether daylight saving applies, so the local hour
    // stays 13 in any time zone.
    when.tm_isdst = -1;
    const time_t stamp = mktime(&when);
    const timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    uint32_t dos = 0;
    ASSERT_TRUE(getFileDosTime(file.string(), dos));
    // Years count from 1980 (2021 gives 41), months from 1 (July is 7), and seconds are kept in
    // steps of two, so 31 becomes 15.
    EXPECT_EQ(dos, (41u << 25) | (7u << 21) | (15u << 16) | (13u << 11) | (45u << 5) | 15u);
    // On failure the output must keep the value it had.
    uint32_t unchanged = 7;
    EXPECT_FALSE(getFileDosTime((folder / "none").string(), unchanged));
    EXPECT_EQ(unchanged, 7u);
}

}  // namespace
}  // namespace zubo::crashreport
