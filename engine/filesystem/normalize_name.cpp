#include "engine/filesystem/normalize_name.h"

#include <vector>

namespace zubo::filesystem {

bool NormalizeName(std::string_view name, std::string& normalized) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        const char c = i < name.size() ? name[i] : '\\';
        switch (c) {
            case ':':
            case '<':
            case '>':
            case '\r':
            case '\n':
            case '\t':
            case ' ':
            case '\'':
            case '"':
                return false;
            default:
                break;
        }
        if (c != '\\' && c != '/') {
            continue;
        }
        const std::string_view part = name.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (parts.empty()) {
                return false;
            }
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    normalized.clear();
    for (const std::string_view part : parts) {
        if (!normalized.empty()) {
            normalized += '\\';
        }
        normalized += part;
    }
    return true;
}

}  // namespace zubo::filesystem
