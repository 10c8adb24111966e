/*
 * Packs macro choices into consecutive bit fields of one 64-bit code and turns such a code back
 * into a macro map. The Add functions place each item at the current bit total, so the order of
 * adding fixes the layout that Decode and DefaultCode rely on. HashDefines works from a macro map
 * instead and gives a one-way key: it hashes the values in item order, without the names.
 */
#include "engine/fx/define_template.h"

#include <algorithm>

#include "engine/fx/define_map.h"
#include "engine/fx/define_template_item.h"
#include "engine/fx/include_opener.h"
#include "engine/fx/log_interface.h"
#include "engine/utils/hashing.h"

namespace zubo::fx {

namespace {
// Values whose character (value + '0', cut to 8 bits) is unique and never NUL; the keys of the shipped
// effect caches were made from them.
constexpr int64_t kLowestCharValue = -47;
// 207 + 48 is 255, the highest byte, and -47 + 48 is 1, the lowest that is not NUL.
constexpr int64_t kHighestCharValue = 207;
// Maps with any other value are keyed by every value whole, under a seed of their own, with the top
// bit set so that no such key meets a character key.
constexpr uint32_t kWideKeySeed = 0x3c6ef372;
constexpr uint64_t kWideKeyBit = uint64_t{1} << 63;

// Shifting a 64-bit value by 64 is undefined, so a full-width field gets its mask directly; 3 bits
// give 7.
uint64_t FieldMask(uint32_t bits) { return bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1; }
}  // namespace

DefineTemplate::DefineTemplate() = default;

DefineTemplate::~DefineTemplate() = default;

std::string DefineTemplate::GetTemplatePath(const std::string& sourcePath) {
    const size_t slash = sourcePath.rfind('\\');
    const std::string folder = slash == std::string::npos ? sourcePath : sourcePath.substr(0, slash);
    const std::string file = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    return folder + "\\define_template\\" + file + ".json";
}

std::shared_ptr<DefineTemplate> DefineTemplate::Load(const std::string& sourcePath, IncludeOpener& opener) {
    std::string text;
    if (!opener.Open(GetTemplatePath(sourcePath), &text)) {
        return nullptr;
    }
    return FromText(text);
}

bool DefineTemplate::Add(std::unique_ptr<DefineTemplateItem> item) {
    const uint32_t bits = item->GetBitCount();
    // A total of exactly 64 is accepted. Zero bits come from a const whose min equals its max or
    // an enum with a single option.
    if (bits == 0 || totalBits + bits > 64) {
        return false;
    }
    totalBits += bits;
    items.push_back(std::move(item));
    return true;
}

bool DefineTemplate::AddConst(const std::string& name, int32_t min, int32_t max, int32_t defaultValue, bool cache) {
    // No default can satisfy both bounds when min exceeds max, so this also keeps such a range out
    // of the item, whose span would wrap.
    if (defaultValue < min || defaultValue > max) {
        return false;
    }
    // totalBits is still the old total here, so the item starts right above the previous one:
    // after items of 3 and 1 bits the next begins at bit 4.
    return Add(std::make_unique<DefineTemplateItemConst>(name, totalBits, cache, min, max, defaultValue));
}

bool DefineTemplate::AddEitherOr(const std::string& name, bool defaultValue, bool cache) {
    return Add(std::make_unique<DefineTemplateItemEitherOr>(name, totalBits, cache, defaultValue));
}

bool DefineTemplate::AddEnum(const std::string& name, const int32_t* options, uint32_t optionCount,
                             int32_t defaultValue, bool cache) {
    std::vector<int32_t> list(options, options + optionCount);
    // An empty list fails here too; with duplicates the first position becomes the default.
    const auto found = std::find(list.begin(), list.end(), defaultValue);
    if (found == list.end()) {
        return false;
    }
    const auto defaultIndex = static_cast<uint32_t>(found - list.begin());
    return Add(std::make_unique<DefineTemplateItemEnum>(name, totalBits, cache, std::move(list), defaultIndex));
}

std::shared_ptr<DefineMap> DefineTemplate::Decode(uint64_t code) const {
    auto defines = std::make_shared<DefineMap>();
    for (const auto& item : items) {
        // For code 13 (binary 1101), offset 2 and two bits, the field is 3.
        const uint64_t field = (code >> item->GetBitOffset()) & FieldMask(item->GetBitCount());
        int32_t value = 0;
        // A field can hold more patterns than its item has values: three enum options take two
        // bits, which leaves 3 without a meaning. Only that macro is left out then.
        if (!item->Decode(field, &value)) {
            LogError("Decode #define %s failed", item->GetName().c_str());
            continue;
        }
        // Without overwrite the first of two items with one name wins, and no item can change TRUE
        // or FALSE.
        defines->Set(item->GetName(), static_cast<uint32_t>(value), false);
    }
    return defines;
}

uint64_t DefineTemplate::HashDefines(const DefineMap& defines) const {
    std::vector<int64_t> values;
    values.reserve(items.size());
    bool allCharValues = true;
    for (const auto& item : items) {
        const uint32_t* found = defines.Find(item->GetName());
        // The inner cast restores the sign, so 0xFFFFFFFF counts as -1. A macro missing from the
        // map contributes its default code, which for a const is the distance from min.
        const int64_t value =
            found != nullptr ? int64_t{static_cast<int32_t>(*found)} : static_cast<int64_t>(item->GetDefaultCode());
        allCharValues = allCharValues && value >= kLowestCharValue && value <= kHighestCharValue;
        values.push_back(value);
    }
    if (allCharValues) {
        std::string text;
        for (const int64_t value : values) {
            // One character for each item: 3 becomes '3' and 12 becomes '<'.
            text.push_back(static_cast<char>(static_cast<uint8_t>(value + '0')));
        }
        return common::HashStdString(text);
    }
    std::vector<uint8_t> whole;
    for (const int64_t value : values) {
        // Eight bytes for each value, lowest first, whatever the machine's byte order.
        for (int shift = 0; shift < 64; shift += 8) {
            whole.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> shift));
        }
    }
    uint32_t hash = 0;
    common::MurmurHash3_x86_32(whole.data(), static_cast<int>(whole.size()), kWideKeySeed, &hash);
    return kWideKeyBit | hash;
}

uint64_t DefineTemplate::DefaultCode() const {
    uint64_t code = 0;
    for (const auto& item : items) {
        // No mask is needed, since a default code always fits its own field.
        code |= item->GetDefaultCode() << item->GetBitOffset();
    }
    return code;
}

}  // namespace zubo::fx
