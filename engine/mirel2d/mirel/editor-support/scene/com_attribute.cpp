/*
 * Holds attributes in two layers: a map filled by the setters and a JSON document filled by parse.
 * The typed getters all go through lookUp, which they give one conversion for a map value and
 * another for a document member. When a scene is loaded, serialize checks the entry, takes its
 * name and passes the resolved file path to parse. Parsing leaves the map alone, so values set in
 * code keep their precedence after a load.
 */
#include "engine/mirel2d/mirel/editor-support/scene/com_attribute.h"

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/scene/component_entry.h"
#include "engine/mirel2d/mirel/editor-support/scene/component_record.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirelstudio {

namespace {

// Position of the file data child in a binary entry; the JSON form finds it by name instead.
constexpr int kAttributeFileData = 3;

}  // namespace

ComAttribute::ComAttribute() { setName(COMPONENT_NAME); }

ComAttribute* ComAttribute::create() {
    return mirel2d::autoreleasedIfInitialised(new ComAttribute(), [](ComAttribute* made) { return made->init(); });
}

mirel2d::Ref* ComAttribute::createInstance() { return create(); }

void ComAttribute::setInt(const std::string& key, int value) { dict[key] = mirel2d::Value(value); }
void ComAttribute::setFloat(const std::string& key, float value) { dict[key] = mirel2d::Value(value); }
void ComAttribute::setBool(const std::string& key, bool value) { dict[key] = mirel2d::Value(value); }
void ComAttribute::setString(const std::string& key, const std::string& value) { dict[key] = mirel2d::Value(value); }

// Both conversions are passed as callables, so just the one for the layer that holds the key runs.
// A map value may have been set as another type and is then converted by the getter's own asInt,
// asFloat, asBool or asString.
template <typename T, typename FromValue, typename FromDocument>
T ComAttribute::lookUp(const std::string& key, const T& def, FromValue fromValue, FromDocument fromDocument) const {
    const auto found = dict.find(key);
    if (found != dict.end()) {
        return fromValue(found->second);
    }
    const JsonValueHelper& json = *JsonValueHelper::getInstance();
    // Existence is tested before reading, so the caller's default is used for a missing member and
    // not for one that is present with a value such as 0 or false.
    return json.checkObjectExist_json(doc, key.c_str()) ? fromDocument(json, key.c_str()) : def;
}

int ComAttribute::getInt(const std::string& key, int def) const {
    return lookUp(
        key, def, [](const mirel2d::Value& value) { return value.asInt(); },
        [this](const JsonValueHelper& json, const char* name) { return json.getIntValue_json(doc, name); });
}

float ComAttribute::getFloat(const std::string& key, float def) const {
    return lookUp(
        key, def, [](const mirel2d::Value& value) { return value.asFloat(); },
        [this](const JsonValueHelper& json, const char* name) { return json.getFloatValue_json(doc, name); });
}

bool ComAttribute::getBool(const std::string& key, bool def) const {
    return lookUp(
        key, def, [](const mirel2d::Value& value) { return value.asBool(); },
        [this](const JsonValueHelper& json, const char* name) { return json.getBooleanValue_json(doc, name); });
}

std::string ComAttribute::getString(const std::string& key, const std::string& def) const {
    return lookUp(
        key, def, [](const mirel2d::Value& value) { return value.asString(); },
        [this](const JsonValueHelper& json, const char* name) {
            const char* text = json.getStringValue_json(doc, name);
            // A std::string must not be built from a null pointer, so a member without text reads
            // as empty.
            return std::string(text != nullptr ? text : "");
        });
}

bool ComAttribute::parse(const std::string& jsonFile) {
    const std::string text = mirel2d::FileUtils::getInstance()->getStringFromFile(jsonFile);
    return JsonValueHelper::parse(doc, text);
}

bool ComAttribute::serialize(void* data) {
    if (data == nullptr) {
        return false;
    }
    const auto& record = *static_cast<const ComponentRecord*>(data);
    const ComponentEntry entry = ComponentEntry::read(record, kAttributeFileData);
    // A missing resource type reads as -1, so it is refused here along with the other non-zero
    // types.
    if (!entry.hasClassName || !entry.hasFileData || !entry.hasPath || entry.resourceType != 0) {
        return false;
    }
    // The name is applied before the file is read and stays in place even if parsing then fails.
    if (entry.hasName) {
        setName(entry.name);
    }
    return parse(fullPathOf(record, entry.path));
}

}  // namespace mirelstudio
