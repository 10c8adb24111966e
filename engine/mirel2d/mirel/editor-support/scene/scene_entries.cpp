#include "engine/mirel2d/mirel/editor-support/scene/scene_entries.h"

#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"

namespace mirelstudio {

const char* JsonSceneEntry::text(const char* key) const {
    return JsonValueHelper::getInstance()->getStringValue_json(*value, key);
}

int JsonSceneEntry::integer(const char* key, int def) const {
    return JsonValueHelper::getInstance()->getIntValue_json(*value, key, def);
}

float JsonSceneEntry::real(const char* key, float def) const {
    return JsonValueHelper::getInstance()->getFloatValue_json(*value, key, def);
}

int JsonSceneEntry::count(const char* key) const {
    return JsonValueHelper::getInstance()->getArrayCount_json(*value, key);
}

JsonSceneEntry JsonSceneEntry::element(const char* key, int index) const {
    return JsonSceneEntry(JsonValueHelper::getInstance()->getDictionaryFromArray_json(*value, key, index));
}

JsonSceneEntry JsonSceneEntry::member(const char* key) const {
    return JsonSceneEntry(JsonValueHelper::getInstance()->getSubDictionary_json(*value, key));
}

int BinarySceneEntry::integer(const char* key, int def) const {
    const char* found = text(key);
    return found != nullptr ? BinaryTreeLoader::valueToInt(found) : def;
}

float BinarySceneEntry::real(const char* key, float def) const {
    const char* found = text(key);
    return found != nullptr ? static_cast<float>(mirel2d::utils::atof(found)) : def;
}

}  // namespace mirelstudio
