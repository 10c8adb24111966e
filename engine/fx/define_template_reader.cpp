/*
 * Builds a define template from JSON text whose top-level object holds one member for each macro
 * and may hold a check code. FromText walks the members in file order and ReadItem passes each
 * item to the function for its type, which calls the template's Add functions. File order
 * therefore decides the bit layout, and a refused item takes no bits, so the items after it move
 * down. The parsed tree belongs to FromText, and the other functions only borrow pointers into it.
 */
#include <cjson/cJSON.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/fx/check_code.h"
#include "engine/fx/define_template.h"
#include "engine/fx/log_interface.h"

namespace zubo::fx {

namespace {

// Lets the unique_ptr free the whole tree on every return; deleting the root deletes its members
// too.
struct JsonDeleter {
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};

bool Named(const cJSON* member, const char* name) {
    // The name is null for array elements and for the root, and strcmp must not get a null.
    return member->string != nullptr && std::strcmp(member->string, name) == 0;
}

// A text shorter than 32 digits leaves the missing digits 0.
void ReadCheckCode(const cJSON* member, std::array<uint8_t, 16>& checkCode) {
    // Null when the member is not a string, which gives an all-zero code. Longer text is cut at
    // kCheckCodeDigits.
    const char* digits = cJSON_GetStringValue(member);
    checkCode =
        digits == nullptr ? CheckCode{} : ParseCheckCode(std::string_view(digits, strnlen(digits, kCheckCodeDigits)));
}

void ReadEitherOr(DefineTemplate& result, const char* name, const cJSON* first) {
    bool cache = false;
    // The scan starts behind "type", which ReadItem has already found to be the first member.
    for (const cJSON* member = first->next; member != nullptr; member = member->next) {
        if (Named(member, "default")) {
            // The default ends the scan, so a cache flag counts only when it stands before it, the
            // order that ToJson writes.
            if (!result.AddEitherOr(name, member->valuedouble != 0, cache)) {
                LogError("DefineTemplate::FromText Error: Failed to add eitheror item %s!", name);
            }
            return;
        }
        if (Named(member, "cache")) {
            cache = cJSON_IsTrue(member);
        }
    }
    LogError("DefineTemplate::FromText Error: eitheror item %s without default value!", name);
}

void ReadConst(DefineTemplate& result, const char* name, const cJSON* first) {
    bool cache = false;
    const cJSON* defaultValue = nullptr;
    const cJSON* min = nullptr;
    const cJSON* max = nullptr;
    // The members are gathered before any is used, so their order is free; a repeated name keeps
    // the last one.
    for (const cJSON* member = first->next; member != nullptr; member = member->next) {
        if (Named(member, "cache")) {
            cache = cJSON_IsTrue(member);
        } else if (Named(member, "default")) {
            defaultValue = member;
        } else if (Named(member, "min")) {
            min = member;
        } else if (Named(member, "max")) {
            max = member;
        }
    }
    if (defaultValue == nullptr || min == nullptr || max == nullptr) {
        LogError("DefineTemplate::FromText Error: const item %s without default/min/max value!", name);
    } else if (!result.AddConst(name, min->valueint, max->valueint, defaultValue->valueint, cache)) {
        LogError("DefineTemplate::FromText Error: Failed to add const item %s!", name);
    }
}

void ReadEnum(DefineTemplate& result, const char* name, const cJSON* first) {
    bool cache = false;
    const cJSON* defaultValue = nullptr;
    const cJSON* options = nullptr;
    for (const cJSON* member = first->next; member != nullptr; member = member->next) {
        if (Named(member, "cache")) {
            cache = cJSON_IsTrue(member);
        } else if (Named(member, "default")) {
            defaultValue = member;
        } else if (Named(member, "options") && cJSON_IsArray(member)) {
            options = member;
        }
    }
    if (defaultValue == nullptr || options == nullptr) {
        LogError("DefineTemplate::FromText Error: enum item %s without default/options!", name);
        return;
    }
    std::vector<int32_t> values;
    // List order becomes the code: options 4, 8 and 16 get the codes 0, 1 and 2, so reordering
    // them in the file changes what an existing code means.
    for (const cJSON* option = options->child; option != nullptr; option = option->next) {
        values.push_back(option->valueint);
    }
    // An empty list, or a default that is not in the list, is refused here.
    if (!result.AddEnum(name, values.data(), static_cast<uint32_t>(values.size()), defaultValue->valueint, cache)) {
        LogError("DefineTemplate::FromText Error: Failed to add enum item %s!", name);
    }
}

void ReadItem(DefineTemplate& result, const cJSON* item) {
    // An empty object has no child, so it ends in the same message as a member that is not an
    // object.
    const cJSON* first = cJSON_IsObject(item) ? item->child : nullptr;
    if (first == nullptr || !Named(first, "type")) {
        LogError("DefineTemplate::FromText Error: item without type!");
        return;
    }
    const char* type = cJSON_GetStringValue(first);
    const char* name = item->string;
    // The type is null when it is not a string, such as a number; each comparison tests that
    // first, and the item ends up as an unknown type with an empty name in the message.
    if (type != nullptr && std::strcmp(type, "eitheror") == 0) {
        ReadEitherOr(result, name, first);
    } else if (type != nullptr && std::strcmp(type, "const") == 0) {
        ReadConst(result, name, first);
    } else if (type != nullptr && std::strcmp(type, "enum") == 0) {
        ReadEnum(result, name, first);
    } else {
        LogError("DefineTemplate::FromText Error: unknown item type %s!", type != nullptr ? type : "");
    }
}
}  // namespace

std::shared_ptr<DefineTemplate> DefineTemplate::FromText(const std::string& text) {
    // The end pointer is this parse's own; cJSON's global error pointer is shared by every thread.
    const char* end = nullptr;
    // With false, cJSON accepts text that follows the first complete JSON value.
    const std::unique_ptr<cJSON, JsonDeleter> root(cJSON_ParseWithOpts(text.c_str(), &end, false));
    if (!root) {
        LogError("Error before: [%s]", end != nullptr ? end : "");
        return nullptr;
    }
    if (!cJSON_IsObject(root.get())) {
        LogError("DefineTemplate::FromText Error: the top level is not an object!");
        return nullptr;
    }
    auto result = std::make_shared<DefineTemplate>();
    for (const cJSON* member = root->child; member != nullptr; member = member->next) {
        // The check code may stand anywhere among the items and takes no bits.
        if (Named(member, "__check_code__")) {
            ReadCheckCode(member, result->checkCode);
        } else {
            ReadItem(*result, member);
        }
    }
    return result;
}

}  // namespace zubo::fx
