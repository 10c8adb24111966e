#include "engine/mirel2d/mirel/editor-support/scene/com_attribute.h"

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/scene/component_entry.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirelstudio {

namespace {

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

const mirel2d::Value* ComAttribute::stored(const std::string& key) const {
    const auto found = dict.find(key);
    return found != dict.end() ? &found->second : nullptr;
}

bool ComAttribute::documented(const std::string& key) const {
    return JsonValueHelper::getInstance()->checkObjectExist_json(doc, key.c_str());
}

int ComAttribute::getInt(const std::string& key, int def) const {
    if (const mirel2d::Value* value = stored(key)) {
        return value->asInt();
    }
    if (documented(key)) {
        return JsonValueHelper::getInstance()->getIntValue_json(doc, key.c_str());
    }
    return def;
}

float ComAttribute::getFloat(const std::string& key, float def) const {
    if (const mirel2d::Value* value = stored(key)) {
        return value->asFloat();
    }
    if (documented(key)) {
        return JsonValueHelper::getInstance()->getFloatValue_json(doc, key.c_str());
    }
    return def;
}

bool ComAttribute::getBool(const std::string& key, bool def) const {
    if (const mirel2d::Value* value = stored(key)) {
        return value->asBool();
    }
    if (documented(key)) {
        return JsonValueHelper::getInstance()->getBooleanValue_json(doc, key.c_str());
    }
    return def;
}

std::string ComAttribute::getString(const std::string& key, const std::string& def) const {
    if (const mirel2d::Value* value = stored(key)) {
        return value->asString();
    }
    if (documented(key)) {
        const char* text = JsonValueHelper::getInstance()->getStringValue_json(doc, key.c_str());
        return text != nullptr ? text : "";
    }
    return def;
}

bool ComAttribute::parse(const std::string& jsonFile) {
    const std::string text = mirel2d::FileUtils::getInstance()->getStringFromFile(jsonFile);
    return JsonValueHelper::parse(doc, text);
}

bool ComAttribute::serialize(void* data) {
    if (data == nullptr) {
        return false;
    }
    const ComponentEntry entry = ComponentEntry::read(*static_cast<const ComponentRecord*>(data), kAttributeFileData);
    if (!entry.hasClassName || !entry.hasFileData || !entry.hasPath || entry.resourceType != 0) {
        return false;
    }
    if (entry.hasName) {
        setName(entry.name);
    }
    return parse(mirel2d::FileUtils::getInstance()->fullPathForFilename(entry.path));
}

}  // namespace mirelstudio
