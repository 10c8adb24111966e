/*
 * Looks up members and array elements of parsed JSON and converts them, falling back to the
 * caller's default. Most getters go through member or element, which return null for anything
 * absent or null, and then test the type before calling the rapidjson accessor that requires it.
 * Getters that return a reference fall back to one shared null value, so their results can be
 * passed straight into another getter. The helper holds no data of its own; strings and references
 * it returns from a document stay owned by that document.
 */
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace mirelstudio {
namespace {

JsonValueHelper* instance = nullptr;

// A function-local static, so the reference returned for a failed lookup stays valid after the
// call.
const rapidjson::Value& nullValue() {
    static const rapidjson::Value none;
    return none;
}

// Whole numbers outside the 32-bit range and non-integral numbers take the default.
bool asInt(const rapidjson::Value& value, int& out) {
    if (value.IsInt()) {
        out = value.GetInt();
        return true;
    }
    // Reached by doubles and by whole numbers too large for int. The range test must precede the
    // cast, which is undefined for values int cannot hold. 3000000000 is refused, while 2.7 is cut
    // toward zero and gives 2.
    if (value.IsNumber()) {
        const double number = value.GetDouble();
        if (std::isfinite(number) && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(number);
            return true;
        }
    }
    return false;
}

}  // namespace

JsonValueHelper* JsonValueHelper::getInstance() {
    if (instance == nullptr) {
        instance = new JsonValueHelper();
    }
    return instance;
}

// Clearing the pointer lets a later getInstance create a new helper; pointers fetched earlier are
// dangling after this.
void JsonValueHelper::destroyInstance() {
    delete instance;
    instance = nullptr;
}

bool JsonValueHelper::parse(rapidjson::Document& document, const std::string& text) {
    // The length is passed along, so the text's size marks its end, not the first zero byte.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    return !document.HasParseError();
}

const rapidjson::Value* JsonValueHelper::member(const rapidjson::Value& root, const char* key) const {
    if (!root.IsObject() || key == nullptr) {
        return nullptr;
    }
    // FindMember may only be called on an object, hence the test above. The key is referenced with
    // its length, not copied, for the duration of the search.
    auto found = root.FindMember(rapidjson::StringRef(key, std::strlen(key)));
    if (found == root.MemberEnd() || found->value.IsNull()) {
        return nullptr;
    }
    return &found->value;
}

const rapidjson::Value* JsonValueHelper::element(const rapidjson::Value& root, const char* key, int index) const {
    const rapidjson::Value* array = member(root, key);
    // The index is tested for its sign before the cast to an unsigned type, and against the size
    // because rapidjson asserts on an index past the end.
    if (array == nullptr || !array->IsArray() || index < 0 ||
        static_cast<rapidjson::SizeType>(index) >= array->Size()) {
        return nullptr;
    }
    const rapidjson::Value& value = (*array)[static_cast<rapidjson::SizeType>(index)];
    return value.IsNull() ? nullptr : &value;
}

// Searches directly instead of through member, which hides nulls: for {"a": null} this answers
// true, while getIntValue_json gives its default.
bool JsonValueHelper::checkObjectExist_json(const rapidjson::Value& root, const char* key) const {
    return root.IsObject() && key != nullptr &&
           root.FindMember(rapidjson::StringRef(key, std::strlen(key))) != root.MemberEnd();
}

bool JsonValueHelper::checkObjectExist_json(const rapidjson::Value& root, int index) const {
    return root.IsArray() && index >= 0 && static_cast<rapidjson::SizeType>(index) < root.Size();
}

bool JsonValueHelper::getBooleanValue_json(const rapidjson::Value& root, const char* key, bool def) const {
    const rapidjson::Value* value = member(root, key);
    // The default serves only a missing or null member. For {"a": 1} with a default of true the
    // result is false.
    return value != nullptr ? value->IsTrue() : def;
}

int JsonValueHelper::getIntValue_json(const rapidjson::Value& root, const char* key, int def) const {
    const rapidjson::Value* value = member(root, key);
    int out = def;
    // Strings are not parsed: {"a": "5"} gives the default.
    return value != nullptr && asInt(*value, out) ? out : def;
}

const char* JsonValueHelper::getStringValue_json(const rapidjson::Value& root, const char* key, const char* def) const {
    const rapidjson::Value* value = member(root, key);
    return value != nullptr && value->IsString() ? value->GetString() : def;
}

float JsonValueHelper::getFloatValue_json(const rapidjson::Value& root, const char* key, float def) const {
    const rapidjson::Value* value = member(root, key);
    // Integers are accepted as well as doubles, so 3 gives 3.0f.
    return value != nullptr && value->IsNumber() ? static_cast<float>(value->GetDouble()) : def;
}

int JsonValueHelper::getArrayCount_json(const rapidjson::Value& root, const char* key, int def) const {
    const rapidjson::Value* value = member(root, key);
    // An empty array gives 0, not the default; an object gives the default, however many members
    // it has.
    return value != nullptr && value->IsArray() ? static_cast<int>(value->Size()) : def;
}

// The value found is returned whatever its type, so callers that need an object must test for one.
const rapidjson::Value& JsonValueHelper::getSubDictionary_json(const rapidjson::Value& root, const char* key) const {
    if (root.IsObject() && key != nullptr) {
        auto found = root.FindMember(rapidjson::StringRef(key, std::strlen(key)));
        if (found != root.MemberEnd()) {
            return found->value;
        }
    }
    return nullValue();
}

const rapidjson::Value& JsonValueHelper::getSubDictionary_json(const rapidjson::Value& root, const char* key,
                                                               int index) const {
    const rapidjson::Value* value = element(root, key, index);
    return value != nullptr ? *value : nullValue();
}

const rapidjson::Value& JsonValueHelper::getDictionaryFromArray_json(const rapidjson::Value& root, const char* key,
                                                                     int index) const {
    return getSubDictionary_json(root, key, index);
}

// Here the root is itself the array, unlike the keyed variants, which first look the array up in
// an object.
const rapidjson::Value& JsonValueHelper::getElementFromArray_json(const rapidjson::Value& root, int index) const {
    return checkObjectExist_json(root, index) ? root[static_cast<rapidjson::SizeType>(index)] : nullValue();
}

// For {"a": [1, null, 3.5]}, index 0 gives 1, index 2 gives 3, and indexes 1 and 3 give the
// default.
int JsonValueHelper::getIntValueFromArray_json(const rapidjson::Value& root, const char* key, int index,
                                               int def) const {
    const rapidjson::Value* value = element(root, key, index);
    int out = def;
    return value != nullptr && asInt(*value, out) ? out : def;
}

float JsonValueHelper::getFloatValueFromArray_json(const rapidjson::Value& root, const char* key, int index,
                                                   float def) const {
    const rapidjson::Value* value = element(root, key, index);
    return value != nullptr && value->IsNumber() ? static_cast<float>(value->GetDouble()) : def;
}

bool JsonValueHelper::getBoolValueFromArray_json(const rapidjson::Value& root, const char* key, int index,
                                                 bool def) const {
    const rapidjson::Value* value = element(root, key, index);
    // As with getBooleanValue_json, an element that is present but not true gives false, even when
    // the default is true.
    return value != nullptr ? value->IsTrue() : def;
}

const char* JsonValueHelper::getStringValueFromArray_json(const rapidjson::Value& root, const char* key, int index,
                                                          const char* def) const {
    const rapidjson::Value* value = element(root, key, index);
    // A number element gives the default; it is not turned into text.
    return value != nullptr && value->IsString() ? value->GetString() : def;
}

}  // namespace mirelstudio
