#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/i_technique.h"

namespace zubo::render {

class TechniqueMgr;

// What every technique carries: its identity (full name, name hash, macro key, serial, sort key),
// the descriptive texts, its own macro set and SAS attributes. Passes and parameters are the derived
// class's. The count is changed atomically; the manager decides what happens at 0.
class Technique : public ITechnique {
public:
    struct SasAttribute {
        char key[64] = {};
        char value[64] = {};
    };

    explicit Technique(uint32_t kind);
    ~Technique() override;
    Technique(const Technique&) = delete;
    Technique& operator=(const Technique&) = delete;

    void AddRef() override { references.fetch_add(1, std::memory_order_relaxed); }
    void Release() override;
    uint32_t GetKind() override { return kind; }
    const char* GetName() override { return name; }
    const char* GetLabel() override { return label; }
    const char* GetDescription() override { return description; }
    const char* GetSupportedMacros() override { return supportedMacros.c_str(); }
    const char* GetSasAttribute(const char* key) override;
    ShaderMacro* GetMacros() override { return macros; }
    std::vector<uint64_t>& GetUserBlock() override { return userBlock; }
    void NotifyDevice() override {}
    bool IsPlaceholder() override { return placeholder; }
    uint16_t GetSamplerIndex(uint32_t) override { return 65535; }
    bool GetAnnotationInt(const char*, int32_t*) override { return false; }
    bool GetAnnotationBool(const char*, bool*) override { return false; }
    bool GetParamAnnotation(uint32_t, const char*, uint32_t*) override { return false; }
    bool ReservedC(uint32_t) override { return false; }
    bool GetSupportedMacro(uint32_t, SupportedMacroRecord*) override { return false; }
    bool FindSupportedMacro(const char*, SupportedMacroRecord*) override { return false; }
    void AddListener(ITechniqueListener*) override {}
    void RemoveListener(ITechniqueListener*) override {}
    void SetName(const char* text) override;
    // The passes of this engine's effects name no queue of their own.
    uint8_t GetPassQueueId(uint32_t) override { return 0; }
    // Empty: the base is bound to no post-process target.
    std::shared_ptr<IPostProcessTarget> GetRenderTarget() override { return nullptr; }

    uint32_t GetSerial() const { return serial; }
    uint8_t GetSortKey() const { return sortKey; }
    uint32_t GetNameHash() const { return nameHash; }
    uint32_t GetMacroKey() const { return macroKey; }
    int32_t GetReferenceCount() const { return references.load(std::memory_order_acquire); }
    const std::string& GetResourceName() const { return resourceName; }

    // The sort key of an object at that address.
    static uint8_t SortKeyOf(uint32_t address);

protected:
    // Called when the count reached 0 and the manager keeps the technique cached.
    virtual void OnKeptUnreferenced() {}
    void SetDescription(const std::string& text);
    void AppendDescription(const std::string& text);

    std::string supportedMacros;
    std::vector<SasAttribute> sasAttributes;
    ShaderMacro* macros;
    std::mutex lock;
    std::string resourceName;

private:
    friend class TechniqueMgr;

    uint32_t nameHash = 0;
    uint32_t serial;
    uint32_t kind;
    char name[256] = {};
    char label[256] = {};
    char description[256] = {};
    uint32_t macroKey = 0;
    uint8_t sortKey;
    bool placeholder = false;
    // Whether the manager's map holds the technique; guarded by the manager's lookup lock.
    bool filed = false;
    std::vector<uint64_t> userBlock;
    std::atomic<int32_t> references{0};
};

}  // namespace zubo::render
