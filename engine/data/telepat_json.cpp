#include "engine/data/telepat_json.h"

#include <json/reader.h>
#include <json/writer.h>

#include <memory>

namespace telepat {

bool ParseJson(std::string_view text, Json::Value& root, std::string& errors) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["failIfExtra"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Nesting beyond the reader's depth limit is reported by an exception.
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const Json::Exception& failure) {
        errors = failure.what();
        return false;
    }
}

std::string JsonText(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

}  // namespace telepat
