#include "engine/crashreport/report_params.h"

#include <cjson/cJSON.h>

#include <memory>

namespace zubo::crashreport {
namespace {

struct JsonDeleter {
    void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using JsonPointer = std::unique_ptr<cJSON, JsonDeleter>;

std::string PrintCompact(const cJSON* root) {
    char* printed = cJSON_PrintUnformatted(root);
    if (printed == nullptr) {
        return std::string();
    }
    std::string text = printed;
    cJSON_free(printed);
    return text;
}

cJSON* StringArray(const std::set<std::string>& values) {
    cJSON* array = cJSON_CreateArray();
    for (const std::string& value : values) {
        cJSON_AddItemToArray(array, cJSON_CreateString(value.c_str()));
    }
    return array;
}

}  // namespace

std::string CompleteClientVersion(const std::string& clientVersion, const std::string& fileVersion) {
    if (clientVersion.find('(') == std::string::npos) {
        return clientVersion + "(" + fileVersion + ")";
    }
    if (clientVersion[0] == '(') {
        return fileVersion + clientVersion;
    }
    return clientVersion;
}

std::string ConditionsToJson(const std::string& branch, const ConditionTable& conditions) {
    if (branch.empty() && conditions.empty()) {
        return std::string();
    }
    const JsonPointer root(cJSON_CreateObject());
    if (!branch.empty()) {
        cJSON_AddItemToObject(root.get(), "branch", StringArray({branch}));
    }
    for (const auto& [key, values] : conditions) {
        cJSON_AddItemToObject(root.get(), key.c_str(), StringArray(values));
    }
    return PrintCompact(root.get());
}

std::string JoinParams(const ParamTable& params) {
    std::string text;
    for (const auto& [key, value] : params) {
        if (!text.empty()) {
            text += '-';
        }
        text += key;
        text += ':';
        text += value;
    }
    return text;
}

std::string ParamsToJson(const ParamTable& params) {
    const JsonPointer root(cJSON_CreateObject());
    for (const auto& [key, value] : params) {
        cJSON_AddItemToObject(root.get(), key.c_str(), cJSON_CreateString(value.c_str()));
    }
    return PrintCompact(root.get());
}

}  // namespace zubo::crashreport
