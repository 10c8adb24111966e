#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/crashreport/report_params.h"

namespace zubo::crashreport {

class KestrixLog;

// The form's boundary: ten hyphens and 36 characters more.
inline constexpr const char* kFormBoundary = "----------ThIs_Is_tHe_bouNdaRY_ForwIn32cRasH_$";

using FormField = std::pair<std::string, std::string>;

// The fields of the parameter file's text: pieces between "-", each split at ":"; a piece of two
// parts or more gives a field whose value is the rest joined by ":", one of a single part none.
std::vector<FormField> FieldsFromParamText(const std::string& text);
// The members of kestrixParam.json's object, in order; empty when it is no object of strings.
std::vector<FormField> FieldsFromParamJson(const std::string& json);
// The current table, in key order; "error_type" carries the first kind the archive's name holds,
// or no value when it holds none.
std::vector<FormField> FieldsFromTable(const ParamTable& params, const std::string& archiveName);
// Seconds from the device file's "timestamp" line to now, cut to whole seconds: 0 without such a line
// and for a time stamp after now.
uint64_t CrashSecondsFromDeviceInfo(const std::string& deviceInfo, uint64_t nowMillis);
// A field's name with the bytes that would break its header (quote, CR, LF) percent-encoded.
std::string EncodeFieldName(const std::string& name);

// The upload's multipart/form-data body: the parameter fields (from the archive's kestrixParam.json,
// else its kestrixParam.txt, else the current table), "transid", "crash_time" and the archive as the
// file field. The application key, which no file on disk holds, comes from the current table.
std::string encodeMultipartFormData(const char* data, size_t size, const std::string& archivePath,
                                    const ParamTable& params, const std::string& transId, uint64_t nowMillis,
                                    KestrixLog& log);

}  // namespace zubo::crashreport
