#pragma once

#include <string>

#include <rapidjson/document.h>

namespace mirelstudio {

// Typed access with defaults to the members of the UI editors' JSON values. Every getter tests
// the value's type first: a member of another type, a missing or null member, a root that is no
// object and an index past an array's end give the default (or the shared null value), never an
// assertion. Names are compared by length and bytes; the first of duplicate members wins.
class JsonValueHelper {
public:
    static JsonValueHelper* getInstance();
    static void destroyInstance();

    // Parses without recursion, so deeply nested text cannot exhaust the stack; false on bad text.
    static bool parse(rapidjson::Document& document, const std::string& text);

    // A member holding null counts as present.
    bool checkObjectExist_json(const rapidjson::Value& root, const char* key) const;
    bool checkObjectExist_json(const rapidjson::Value& root, int index) const;

    // True exactly for JSON true; numbers and strings give false.
    bool getBooleanValue_json(const rapidjson::Value& root, const char* key, bool def = false) const;
    int getIntValue_json(const rapidjson::Value& root, const char* key, int def = 0) const;
    const char* getStringValue_json(const rapidjson::Value& root, const char* key, const char* def = nullptr) const;
    float getFloatValue_json(const rapidjson::Value& root, const char* key, float def = 0.0f) const;
    int getArrayCount_json(const rapidjson::Value& root, const char* key, int def = 0) const;

    const rapidjson::Value& getSubDictionary_json(const rapidjson::Value& root, const char* key) const;
    const rapidjson::Value& getSubDictionary_json(const rapidjson::Value& root, const char* key, int index) const;
    const rapidjson::Value& getDictionaryFromArray_json(const rapidjson::Value& root, const char* key, int index) const;
    const rapidjson::Value& getElementFromArray_json(const rapidjson::Value& root, int index) const;

    int getIntValueFromArray_json(const rapidjson::Value& root, const char* key, int index, int def = 0) const;
    float getFloatValueFromArray_json(const rapidjson::Value& root, const char* key, int index, float def = 0.0f) const;
    bool getBoolValueFromArray_json(const rapidjson::Value& root, const char* key, int index, bool def = false) const;
    const char* getStringValueFromArray_json(const rapidjson::Value& root, const char* key, int index,
                                             const char* def = nullptr) const;

private:
    JsonValueHelper() = default;

    // The member's value, or null when the root is no object, the key is missing or the value null.
    const rapidjson::Value* member(const rapidjson::Value& root, const char* key) const;
    const rapidjson::Value* element(const rapidjson::Value& root, const char* key, int index) const;
};

}  // namespace mirelstudio
