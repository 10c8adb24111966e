#include "engine/crashreport/multipart_form.h"

#include <cjson/cJSON.h>

#include <cstdlib>

#include "engine/crashreport/crash_archive.h"
#include "engine/crashreport/kestrix_log.h"
#include "engine/crashreport/report_files.h"

namespace zubo::crashreport {
namespace {

constexpr const char* kErrorKinds[] = {"WINDOWS_NATIVE_ERROR", "SCRIPT_ERROR", "SCRIPT_WARN", "OTHER"};
constexpr const char* kCrLf = "\r\n";

// The delimiter line, the part's disposition and the empty line after it.
void AppendPartHead(std::string& form, const std::string& disposition) {
    form += "--";
    form += kFormBoundary;
    form += kCrLf;
    form += "Content-Disposition: form-data; " + disposition;
    form += kCrLf;
    form += kCrLf;
}

void AppendField(std::string& form, const std::string& name, const std::string* value) {
    AppendPartHead(form, "name=\"" + EncodeFieldName(name) + "\"");
    if (value != nullptr) {
        form += *value;
        form += kCrLf;
    }
}

bool HasField(const std::vector<FormField>& fields, const std::string& name) {
    for (const FormField& field : fields) {
        if (field.first == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<FormField> FieldsFromParamText(const std::string& text) {
    std::vector<FormField> fields;
    std::vector<std::string> pieces;
    for (const std::string& piece : splitString(text, "-", pieces)) {
        std::vector<std::string> parts;
        splitString(piece, ":", parts);
        if (parts.size() < 2) {
            continue;
        }
        std::string value = parts[1];
        for (size_t i = 2; i < parts.size(); ++i) {
            value += ":" + parts[i];
        }
        fields.emplace_back(parts[0], value);
    }
    return fields;
}

std::vector<FormField> FieldsFromParamJson(const std::string& json) {
    std::vector<FormField> fields;
    cJSON* root = cJSON_ParseWithLength(json.data(), json.size());
    if (root == nullptr) {
        return fields;
    }
    if (cJSON_IsObject(root)) {
        for (const cJSON* member = root->child; member != nullptr; member = member->next) {
            if (member->string == nullptr || !cJSON_IsString(member)) {
                fields.clear();
                break;
            }
            fields.emplace_back(member->string, member->valuestring);
        }
    }
    cJSON_Delete(root);
    return fields;
}

std::vector<FormField> FieldsFromTable(const ParamTable& params, const std::string& archiveName) {
    std::vector<FormField> fields;
    for (const auto& [key, value] : params) {
        if (key != "error_type") {
            fields.emplace_back(key, value);
            continue;
        }
        std::string kind;
        for (const char* candidate : kErrorKinds) {
            if (archiveName.find(candidate) != std::string::npos) {
                kind = candidate;
                break;
            }
        }
        fields.emplace_back(key, kind);
    }
    return fields;
}

uint64_t CrashSecondsFromDeviceInfo(const std::string& deviceInfo, uint64_t nowMillis) {
    uint64_t crashMillis = 0;
    std::vector<std::string> lines;
    for (const std::string& line : splitString(deviceInfo, "\n", lines)) {
        std::vector<std::string> parts;
        splitString(line, "=", parts);
        if (parts.size() == 2 && parts[0] == "timestamp") {
            crashMillis = std::strtoull(parts[1].c_str(), nullptr, 10);
            break;
        }
    }
    if (crashMillis == 0 || crashMillis > nowMillis) {
        return 0;
    }
    return (nowMillis - crashMillis) / 1000;
}

std::string EncodeFieldName(const std::string& name) {
    std::string encoded;
    for (const char c : name) {
        if (c == '"') {
            encoded += "%22";
        } else if (c == '\r') {
            encoded += "%0D";
        } else if (c == '\n') {
            encoded += "%0A";
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::string encodeMultipartFormData(const char* data, size_t size, const std::string& archivePath,
                                    const ParamTable& params, const std::string& transId, uint64_t nowMillis,
                                    KestrixLog& log) {
    std::string folder;
    std::string fileName;
    splitPath(archivePath, folder, fileName);

    // The JSON copy keeps every value whole; the text form cuts values at "-".
    std::vector<FormField> fields = FieldsFromParamJson(readZipEntry(archivePath, "kestrixParam.json", log));
    if (fields.empty()) {
        fields = FieldsFromParamText(readZipEntry(archivePath, "kestrixParam.txt", log));
    }
    const bool fromArchive = !fields.empty();
    if (!fromArchive) {
        fields = FieldsFromTable(params, fileName);
    }
    const auto key = params.find(kAppKeyParam);
    if (fromArchive && key != params.end() && !HasField(fields, kAppKeyParam)) {
        fields.emplace_back(kAppKeyParam, key->second);
    }
    std::string form;
    std::string logged;
    for (const FormField& field : fields) {
        const bool noValue = !fromArchive && field.first == "error_type" && field.second.empty();
        AppendField(form, field.first, noValue ? nullptr : &field.second);
        // The application key is a credential: the log shows it masked.
        const std::string masked = "***";
        AppendField(logged, field.first, noValue ? nullptr : field.first == kAppKeyParam ? &masked : &field.second);
    }
    const uint64_t crashSeconds =
        CrashSecondsFromDeviceInfo(readZipEntry(archivePath, "mymaindump.di", log), nowMillis);
    const std::string seconds = std::to_string(crashSeconds);
    for (std::string* text : {&form, &logged}) {
        AppendField(*text, "transid", &transId);
        AppendField(*text, "crash_time", &seconds);
    }
    log.Write("encodeMultipartFormData retdata without fileinfo :\n\n%s\n", logged.c_str());

    AppendPartHead(form, "name=\"file\"; filename=\"" + EncodeFieldName(fileName) + "\"");
    form.append(data, size);
    const std::string ending = std::string(kCrLf) + "--" + kFormBoundary + "--" + kCrLf;
    form += ending;
    log.Write("encodeMultipartFormData endinfo = %s\n", ending.c_str());
    return form;
}

}  // namespace zubo::crashreport
