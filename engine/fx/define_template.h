#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::fx {

class DefineMap;
class DefineTemplateItem;
class IncludeOpener;

// The macros that matter for one effect source, packed into a 64-bit code (the first item in the
// lowest bits), and the check code that ties caches to the template's version.
class DefineTemplate {
public:
    DefineTemplate();
    ~DefineTemplate();
    DefineTemplate(const DefineTemplate&) = delete;
    DefineTemplate& operator=(const DefineTemplate&) = delete;

    // Null, with a message, for text that does not parse; a bad item costs only that item.
    static std::shared_ptr<DefineTemplate> FromText(const std::string& text);
    // "D\define_template\F.json" beside the source "D\F".
    static std::string GetTemplatePath(const std::string& sourcePath);
    // Null when the file is missing or does not parse.
    static std::shared_ptr<DefineTemplate> Load(const std::string& sourcePath, IncludeOpener& opener);

    // Each is refused when the item needs no bits or its bits would pass bit 63.
    bool AddConst(const std::string& name, int32_t min, int32_t max, int32_t defaultValue, bool cache);
    bool AddEitherOr(const std::string& name, bool defaultValue, bool cache);
    bool AddEnum(const std::string& name, const int32_t* options, uint32_t optionCount, int32_t defaultValue,
                 bool cache);

    std::shared_ptr<DefineMap> Decode(uint64_t code) const;
    // Cache key of a map: a 32-bit hash in the low word.
    uint64_t HashDefines(const DefineMap& defines) const;
    uint64_t DefaultCode() const;

    const std::vector<std::unique_ptr<DefineTemplateItem>>& GetItems() const { return items; }
    uint32_t GetTotalBits() const { return totalBits; }

    uint32_t storeIndex = 0;
    std::array<uint8_t, 16> checkCode{};

private:
    bool Add(std::unique_ptr<DefineTemplateItem> item);

    std::vector<std::unique_ptr<DefineTemplateItem>> items;
    uint32_t totalBits = 0;
};

}  // namespace zubo::fx
