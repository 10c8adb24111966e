/*
 * Converts the values of one macro to and from small unsigned codes that count up from 0, and
 * writes an item as JSON for a template file. A const is coded by its distance from min, an
 * either-or by itself and an enum by its position in the list. GetBitCount gives the width of the
 * highest code; as that width may also hold higher patterns, Decode checks the range before it
 * writes a value.
 */
#include "engine/fx/define_template_item.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <bit>

namespace zubo::fx {

namespace {
cJSON* NewItemObject(const char* type) {
    // The type goes in first, because the template reader accepts an item only when "type" is its
    // first member.
    cJSON* object = cJSON_CreateObject();
    cJSON_AddStringToObject(object, "type", type);
    return object;
}
}  // namespace

DefineTemplateItemConst::DefineTemplateItemConst(std::string name, uint32_t bitOffset, bool cache, int32_t min,
                                                 int32_t max, int32_t defaultValue)
    : DefineTemplateItem(std::move(name), bitOffset, cache), min(min), max(max), defaultValue(defaultValue) {}

// Widening before the subtraction avoids overflow: from -2147483648 to 2147483647 the distance is
// 4294967295, too large for an int32_t.
uint64_t DefineTemplateItemConst::GetDefaultCode() const { return static_cast<uint64_t>(int64_t{defaultValue} - min); }

bool DefineTemplateItemConst::Encode(int32_t value, uint64_t* code) const {
    if (value < min || value > max) {
        return false;
    }
    *code = static_cast<uint64_t>(int64_t{value} - min);
    return true;
}

bool DefineTemplateItemConst::Decode(uint64_t code, int32_t* value) const {
    // Checked before the addition, so the sum stays within min and max and fits 32 bits.
    if (code > Span()) {
        return false;
    }
    *value = static_cast<int32_t>(min + static_cast<int64_t>(code));
    return true;
}

// A range from 0 to 4 has the highest code 4 and needs 3 bits; equal bounds need none.
uint32_t DefineTemplateItemConst::GetBitCount() const { return static_cast<uint32_t>(std::bit_width(Span())); }

cJSON* DefineTemplateItemConst::ToJson() const {
    cJSON* object = NewItemObject("const");
    cJSON_AddNumberToObject(object, "min", min);
    cJSON_AddNumberToObject(object, "max", max);
    cJSON_AddBoolToObject(object, "cache", GetCache());
    cJSON_AddNumberToObject(object, "default", defaultValue);
    return object;
}

// The span is below 2^32, so adding 1 cannot wrap.
uint64_t DefineTemplateItemConst::GetValueCount() const { return Span() + 1; }

bool DefineTemplateItemEitherOr::Encode(int32_t value, uint64_t* code) const {
    if (value != 0 && value != 1) {
        return false;
    }
    *code = static_cast<uint64_t>(value);
    return true;
}

bool DefineTemplateItemEitherOr::Decode(uint64_t code, int32_t* value) const {
    if (code > 1) {
        return false;
    }
    *value = static_cast<int32_t>(code);
    return true;
}

cJSON* DefineTemplateItemEitherOr::ToJson() const {
    cJSON* object = NewItemObject("eitheror");
    // The cache flag must precede the default, where the reader of either-or items stops.
    cJSON_AddBoolToObject(object, "cache", GetCache());
    cJSON_AddNumberToObject(object, "default", defaultValue ? 1 : 0);
    return object;
}

bool DefineTemplateItemEnum::Encode(int32_t value, uint64_t* code) const {
    // When a value is listed twice, its first position is the code; the later one still decodes.
    const auto found = std::find(options.begin(), options.end(), value);
    if (found == options.end()) {
        return false;
    }
    *code = static_cast<uint64_t>(found - options.begin());
    return true;
}

bool DefineTemplateItemEnum::Decode(uint64_t code, int32_t* value) const {
    if (code >= options.size()) {
        return false;
    }
    *value = options[code];
    return true;
}

uint32_t DefineTemplateItemEnum::GetBitCount() const {
    // Five options have the highest position 4 and take 3 bits. The size test keeps an empty list
    // from wrapping at size - 1.
    return options.size() < 2 ? 0 : static_cast<uint32_t>(std::bit_width(options.size() - 1));
}

cJSON* DefineTemplateItemEnum::ToJson() const {
    cJSON* object = NewItemObject("enum");
    cJSON* list = cJSON_AddArrayToObject(object, "options");
    for (const int32_t option : options) {
        cJSON_AddItemToArray(list, cJSON_CreateNumber(option));
    }
    cJSON_AddBoolToObject(object, "cache", GetCache());
    // The option's value is written, not its position, because the reader looks the default up by
    // value.
    cJSON_AddNumberToObject(object, "default", options[defaultIndex]);
    return object;
}

}  // namespace zubo::fx
