#include "engine/log/log_file_name.h"

#include <time.h>

#include <cstdio>

#include "engine/utils/paths.h"

namespace zubo::common {
namespace {

void ReplaceFirst(std::string& text, std::string_view mark, std::string_view value) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) {
        text.replace(at, mark.size(), value);
    }
}

std::string ProgramFolder() {
    const std::string program = GetProgramFilePath();
    const size_t last = program.find_last_of("\\/");
    return last == std::string::npos ? std::string() : program.substr(0, last);
}

}  // namespace

std::string ExpandLogFileName(std::string_view pattern, int32_t instanceIndex) {
    std::string name(pattern);
    const time_t now = time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    char date[32];
    char clock[32];
    std::snprintf(date, sizeof(date), "%04d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    std::snprintf(clock, sizeof(clock), "%02d%02d%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    const char* workingDirectory = GetWorkingDirectory();

    ReplaceFirst(name, kInstanceMark, std::to_string(instanceIndex));
    ReplaceFirst(name, "%APPDIR%", ProgramFolder());
    ReplaceFirst(name, "%WORKDIR%", workingDirectory != nullptr ? workingDirectory : "");
    ReplaceFirst(name, "%DATE%", date);
    ReplaceFirst(name, "%TIME%", clock);
    return name;
}

std::string WithInstanceSuffix(std::string_view path, int32_t instanceIndex) {
    const size_t separator = path.find_last_of("\\/");
    const size_t partStart = separator == std::string_view::npos ? 0 : separator + 1;
    size_t dot = path.rfind('.');
    // a leading dot names a hidden file rather than starting an extension
    if (dot == std::string_view::npos || dot <= partStart) {
        dot = path.size();
    }
    std::string result(path.substr(0, dot));
    result += '_';
    result += std::to_string(instanceIndex);
    result += path.substr(dot);
    return result;
}

std::string RotatedName(std::string_view oldName, int32_t number) {
    std::string name(oldName);
    ReplaceFirst(name, kRotateMark, std::to_string(number));
    return name;
}

}  // namespace zubo::common
