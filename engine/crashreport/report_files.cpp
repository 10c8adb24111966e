#include "engine/crashreport/report_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zubo::crashreport {

bool readFileToMemory(const std::string& path, std::vector<char>& data, bool addZero, size_t limit) {
    if (path.empty()) {
        return false;
    }
    data.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<uint64_t>(info.st_size) > limit) {
        close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    data.resize(size + (addZero ? 1 : 0), '\0');
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, data.data() + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    close(fd);
    if (done != size) {
        data.clear();
        return false;
    }
    return true;
}

std::vector<std::string>& splitString(const std::string& text, const std::string& separator,
                                      std::vector<std::string>& pieces) {
    if (separator.empty()) {
        if (!text.empty()) {
            pieces.push_back(text);
        }
        return pieces;
    }
    size_t position = 0;
    while (position < text.size()) {
        const size_t found = text.find(separator, position);
        if (found == position) {
            ++position;
            continue;
        }
        pieces.push_back(text.substr(position, found == std::string::npos ? std::string::npos : found - position));
        if (found == std::string::npos) {
            break;
        }
        position = found + 1;
    }
    return pieces;
}

bool splitPath(const std::string& path, std::string& folder, std::string& fileName) {
    folder.clear();
    fileName.clear();
    size_t at = path.rfind('/');
    if (at == std::string::npos) {
        at = path.rfind('\\');
    }
    if (at == std::string::npos) {
        fileName = path;
    } else {
        folder = path.substr(0, at);
        fileName = path.substr(at + 1);
    }
    return true;
}

}  // namespace zubo::crashreport
