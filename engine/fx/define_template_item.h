#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct cJSON;

namespace zubo::fx {

// One macro of a define template: how its values pack into a field of the template's 64-bit code.
class DefineTemplateItem {
public:
    DefineTemplateItem(std::string name, uint32_t bitOffset, bool cache)
        : name(std::move(name)), bitOffset(bitOffset), cache(cache) {}
    DefineTemplateItem(const DefineTemplateItem&) = delete;
    DefineTemplateItem& operator=(const DefineTemplateItem&) = delete;

    virtual uint64_t GetDefaultCode() const = 0;
    // False, without a message, for a value outside the item's range.
    virtual bool Encode(int32_t value, uint64_t* code) const = 0;
    virtual bool Decode(uint64_t code, int32_t* value) const = 0;
    virtual uint32_t GetBitCount() const = 0;
    // A new object with the members of the template file; the caller deletes it.
    virtual cJSON* ToJson() const = 0;
    virtual uint64_t GetValueCount() const = 0;
    virtual ~DefineTemplateItem() = default;

    const std::string& GetName() const { return name; }
    uint32_t GetBitOffset() const { return bitOffset; }
    bool GetCache() const { return cache; }

private:
    std::string name;
    uint32_t bitOffset;
    bool cache;
};

// Any value from min to max.
class DefineTemplateItemConst final : public DefineTemplateItem {
public:
    // min must not exceed max.
    DefineTemplateItemConst(std::string name, uint32_t bitOffset, bool cache, int32_t min, int32_t max,
                            int32_t defaultValue);
    uint64_t GetDefaultCode() const override;
    bool Encode(int32_t value, uint64_t* code) const override;
    bool Decode(uint64_t code, int32_t* value) const override;
    uint32_t GetBitCount() const override;
    cJSON* ToJson() const override;
    uint64_t GetValueCount() const override;

private:
    uint64_t Span() const { return static_cast<uint64_t>(int64_t{max} - min); }

    int32_t min;
    int32_t max;
    int32_t defaultValue;
};

// 0 or 1.
class DefineTemplateItemEitherOr final : public DefineTemplateItem {
public:
    DefineTemplateItemEitherOr(std::string name, uint32_t bitOffset, bool cache, bool defaultValue)
        : DefineTemplateItem(std::move(name), bitOffset, cache), defaultValue(defaultValue) {}
    uint64_t GetDefaultCode() const override { return defaultValue ? 1 : 0; }
    bool Encode(int32_t value, uint64_t* code) const override;
    bool Decode(uint64_t code, int32_t* value) const override;
    uint32_t GetBitCount() const override { return 1; }
    cJSON* ToJson() const override;
    uint64_t GetValueCount() const override { return 2; }

private:
    bool defaultValue;
};

// One of a list of values, coded by its position.
class DefineTemplateItemEnum final : public DefineTemplateItem {
public:
    DefineTemplateItemEnum(std::string name, uint32_t bitOffset, bool cache, std::vector<int32_t> options,
                           uint32_t defaultIndex)
        : DefineTemplateItem(std::move(name), bitOffset, cache),
          options(std::move(options)),
          defaultIndex(defaultIndex) {}
    uint64_t GetDefaultCode() const override { return defaultIndex; }
    bool Encode(int32_t value, uint64_t* code) const override;
    bool Decode(uint64_t code, int32_t* value) const override;
    uint32_t GetBitCount() const override;
    cJSON* ToJson() const override;
    uint64_t GetValueCount() const override { return options.size(); }

private:
    std::vector<int32_t> options;
    uint32_t defaultIndex;
};

}  // namespace zubo::fx
