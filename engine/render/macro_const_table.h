#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace zubo::render {

// Numbers of the symbolic macro values (TRUE, PLATFORM_WIN32, ...), shared by every macro set.
class MacroConstTable {
public:
    static constexpr uint32_t kAbsent = 0xFFFFFFFF;
    static constexpr const char* kFileName = "common\\shader\\macro_const.xml";

    static MacroConstTable& Instance();

    // Fills an empty table from the constant document's bytes; a document that does not parse leaves it empty.
    void LoadFromBuffer(const void* data, size_t length);
    bool IsEmpty() const;
    // kAbsent for a name the table lacks.
    uint32_t GetMacroConst(const char* name) const;
    // The number of PLATFORM_WIN32, looked up again while it is absent.
    uint32_t GetPlatformValue();

private:
    mutable std::shared_mutex lock;
    std::unordered_map<std::string, uint32_t> constants;
    std::atomic<uint32_t> platform{kAbsent};
};

}  // namespace zubo::render
