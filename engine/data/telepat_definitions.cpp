#include "engine/data/telepat_definitions.h"

#include <json/value.h>

#include "engine/data/telepat_json.h"

namespace telepat {

std::shared_ptr<Definitions> LoadDefinitions(std::string_view typesText, std::string_view messagesText,
                                             std::string& error) {
    auto definitions = std::make_shared<Definitions>();
    Json::Value types;
    std::string parseErrors;
    if (!ParseJson(typesText, types, parseErrors)) {
        error = FormatErrorText("Parse type json error: %s", parseErrors.c_str());
        return nullptr;
    }
    if (!definitions->types.Init(types)) {
        error = FormatErrorText("Prase types error: %s", definitions->types.GetError().c_str());
        return nullptr;
    }
    Json::Value messages;
    if (!ParseJson(messagesText, messages, parseErrors)) {
        error = FormatErrorText("Parse message json error: %s", parseErrors.c_str());
        return nullptr;
    }
    if (!definitions->messages.Init(messages)) {
        error = FormatErrorText("Prase message error: %s", definitions->messages.GetError().c_str());
        return nullptr;
    }
    return definitions;
}

}  // namespace telepat
