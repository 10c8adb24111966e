/*
 * Turns each report into a line of text a test can compare, combining the posted bytes with the
 * parameters in force at that moment. Parameters must therefore be set before the post they
 * describe.
 */
#include "tests/engine/python/binding/game3d/recording_reporter.h"

namespace zubo::python::testing {

const char* RecordingReporter::getParam(const char* key) {
    // Uses find, not operator[], so asking for a key does not create it and hasParam stays false.
    const auto found = params.find(key);
    // The copy keeps the returned pointer valid when params changes; the next getParam call
    // replaces it.
    result = found == params.end() ? "unkown" : found->second;
    return result.c_str();
}

bool RecordingReporter::safelyBindCondition(const char* key, const char* value) {
    conditions.push_back(std::string("bind ") + key + "=" + value);
    return true;
}

bool RecordingReporter::safelyUnbindCondition(const char* key, const char* value) {
    conditions.push_back(std::string("unbind ") + key + "=" + value);
    // The call is recorded even though the answer is false.
    return false;
}

void RecordingReporter::Note(const char* kind, const void* data, int32_t length, const char* fileName) {
    std::string bytes;
    for (int32_t i = 0; i < length; ++i) {
        const char c = static_cast<const char*>(data)[i];
        // A zero byte becomes a backslash and a 0, so the three bytes a, zero, b read as a\0b in
        // the line.
        bytes += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    // A parameter never set reads as empty text here, not as "unkown", and this lookup adds its
    // key to params.
    posts.push_back(std::string(kind) + " " + fileName + " " + params["error_type"] + " " + params["identify"] + " " +
                    bytes);
}

bool RecordingReporter::postOtherData(const void* data, int32_t length, const char* fileName) {
    Note("other", data, length, fileName);
    return true;
}

bool RecordingReporter::postScriptErrorData(const void* data, int32_t length, const char* fileName) {
    Note("script", data, length, fileName);
    return true;
}

void RecordingReporter::postFiles(const char* const* paths, int32_t count) {
    std::string text = "files " + params["error_type"];
    for (int32_t i = 0; i < count; ++i) {
        text += std::string(" ") + paths[i];
    }
    posts.push_back(text);
}

}  // namespace zubo::python::testing
