#include "engine/utils/perf_csv_file.h"

#include <sys/stat.h>

#include <cstdio>

namespace zubo::utils {
namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

bool PerfCsvFile::Write(const std::string& folder, const std::string& header, const std::string& row) {
    const bool first = path.empty();
    if (first) {
        std::string candidate = InFolder(folder, stem + ".csv");
        for (int i = 0; Exists(candidate); ++i) {
            candidate = InFolder(folder, stem + "_" + std::to_string(i) + ".csv");
        }
        path = candidate;
    }
    std::FILE* file = std::fopen(path.c_str(), first ? "w" : "a");
    if (file == nullptr) {
        if (first)
            path.clear();
        return false;
    }
    if (first)
        std::fputs(header.c_str(), file);
    std::fputs(row.c_str(), file);
    std::fclose(file);
    return true;
}

}  // namespace zubo::utils
