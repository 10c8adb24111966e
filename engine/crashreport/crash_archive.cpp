#include "engine/crashreport/crash_archive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/crashreport/kestrix_log.h"
#include "engine/crashreport/report_files.h"

namespace zubo::crashreport {
namespace {

constexpr size_t kCopyBytes = 16384;
constexpr uLong kVersionMadeBy = 36;
constexpr uLong kUtf8NameFlag = 0x800;
constexpr int kDeflateMemoryLevel = 8;

// Folders are not kept: the file's name alone.
std::string EntryName(const std::string& path) {
    std::string folder;
    std::string name;
    splitPath(path, folder, name);
    return name;
}

// Copies one file into the open entry; true when it was read and written whole.
bool CopyIntoEntry(zipFile archive, const std::string& path, std::vector<char>& buffer, KestrixLog& log) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    log.Write("fileNameInZip path = %s\n", path.c_str());
    if (file == nullptr) {
        return false;
    }
    int error = ZIP_OK;
    for (;;) {
        const size_t read = std::fread(buffer.data(), 1, buffer.size(), file);
        if (read < buffer.size() && std::feof(file) == 0) {
            log.Write("error in reading %s\n", path.c_str());
            error = ZIP_ERRNO;
        }
        if (read > 0) {
            error = zipWriteInFileInZip(archive, buffer.data(), static_cast<unsigned>(read));
            if (error < 0) {
                log.Write("error in writing %s in the zipfile\n", path.c_str());
            }
        }
        if (error != ZIP_OK || read == 0) {
            break;
        }
    }
    std::fclose(file);
    return error == ZIP_OK;
}

}  // namespace

bool getFileDosTime(const std::string& path, uint32_t& dosTime) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return false;
    }
    std::tm local{};
    const time_t modified = info.st_mtime;
    localtime_r(&modified, &local);
    const int year = local.tm_year + 1900 < 1980 ? 0 : local.tm_year + 1900 - 1980;
    dosTime = static_cast<uint32_t>(year) << 25 | static_cast<uint32_t>(local.tm_mon + 1) << 21 |
              static_cast<uint32_t>(local.tm_mday) << 16 | static_cast<uint32_t>(local.tm_hour) << 11 |
              static_cast<uint32_t>(local.tm_min) << 5 | static_cast<uint32_t>(local.tm_sec / 2);
    return true;
}

bool CrashArchive::zipTo(const std::string& archivePath, const std::vector<std::string>& files) {
    log.Write("================== zipTo start==================\n");
    log.Write("zipFilePath = %s\n", archivePath.c_str());
    log.Write("fileInZipList size = %d\n", static_cast<int>(files.size()));
    zipFile archive = zipOpen64(archivePath.c_str(), APPEND_STATUS_CREATE);
    if (archive == nullptr) {
        log.Write("error opening %s\n", archivePath.c_str());
        return false;
    }
    if (files.empty()) {
        log.Write("file list size = 0\n");
        zipClose(archive, nullptr);
        unlink(archivePath.c_str());
        return false;
    }
    std::vector<char> buffer(kCopyBytes);
    std::vector<bool> packed(files.size(), false);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& path = files[i];
        zip_fileinfo info{};
        uint32_t dosTime = 0;
        if (getFileDosTime(path, dosTime)) {
            info.dosDate = dosTime;
        } else {
            // minizip takes a zero date to mean "use the broken-down one": this one folds to 0.
            info.tmz_date.tm_mon = UINT_MAX;
        }
        const std::string name = EntryName(path);
        if (zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, kDeflateMemoryLevel, Z_DEFAULT_STRATEGY,
                                    nullptr, 0, kVersionMadeBy, kUtf8NameFlag, 0) != ZIP_OK) {
            log.Write("error in opening %s in zipfile\n", name.c_str());
            continue;
        }
        const bool whole = CopyIntoEntry(archive, path, buffer, log);
        if (zipCloseFileInZip(archive) != ZIP_OK) {
            log.Write("error in closing %s in the zipfile\n", path.c_str());
            continue;
        }
        packed[i] = whole;
    }
    if (zipClose(archive, nullptr) != ZIP_OK) {
        log.Write("error in closing %s\n", archivePath.c_str());
        log.Write("================== zipTo end==================\n");
        return false;
    }
    log.Write("zipTo success \n");
    log.Write("================== zipTo end==================\n");
    // A file whose entry is not whole stays, and is packed again at the next start.
    for (size_t i = 0; i < files.size(); ++i) {
        if (packed[i]) {
            log.Write("delete File = %s\n", files[i].c_str());
            unlink(files[i].c_str());
        }
    }
    return true;
}

std::string readZipEntry(const std::string& archivePath, const std::string& entryName, KestrixLog& log) {
    std::string out;
    unzFile archive = unzOpen64(archivePath.c_str());
    if (archive == nullptr) {
        log.Write("unzOpen2_64 fail \n");
        return out;
    }
    unz_global_info64 global{};
    int error = unzGetGlobalInfo64(archive, &global);
    if (error != UNZ_OK) {
        log.Write("error %d with zipfile in unzGetGlobalInfo \n", error);
        unzClose(archive);
        return out;
    }
    bool found = false;
    for (error = unzGoToFirstFile(archive); error == UNZ_OK; error = unzGoToNextFile(archive)) {
        char name[256] = {};
        unz_file_info64 info{};
        error = unzGetCurrentFileInfo64(archive, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0);
        if (error != UNZ_OK) {
            log.Write("error %d with zipfile in unzGetCurrentFileInfo\n", error);
            break;
        }
        if (info.size_filename == entryName.size() && entryName == name) {
            if (info.uncompressed_size > kMaxReadEntryBytes) {
                log.Write("entry %s holds %llu bytes, more than is read\n", name,
                          static_cast<unsigned long long>(info.uncompressed_size));
                break;
            }
            found = true;
            break;
        }
    }
    if (error != UNZ_OK && error != UNZ_END_OF_LIST_OF_FILE) {
        log.Write("error %d with zipfile in unzGoToNextFile\n", error);
    }
    if (found && unzOpenCurrentFile(archive) == UNZ_OK) {
        std::vector<char> chunk(kCopyBytes);
        for (;;) {
            const int read = unzReadCurrentFile(archive, chunk.data(), static_cast<unsigned>(chunk.size()));
            if (read < 0) {
                log.Write("error %d with zipfile in unzReadCurrentFile\n", read);
                break;
            }
            if (read == 0) {
                break;
            }
            const void* zero = std::memchr(chunk.data(), 0, static_cast<size_t>(read));
            const size_t kept = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - chunk.data())
                                                : static_cast<size_t>(read);
            // The stored size may lie: the cap holds for the bytes themselves.
            if (out.size() + kept > kMaxReadEntryBytes) {
                out.clear();
                break;
            }
            out.append(chunk.data(), kept);
        }
        error = unzCloseCurrentFile(archive);
        if (error != UNZ_OK) {
            log.Write("error %d with zipfile in unzCloseCurrentFile\n", error);
        }
    }
    unzClose(archive);
    return out;
}

}  // namespace zubo::crashreport
