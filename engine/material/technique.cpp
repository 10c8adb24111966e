/*
 * Implements the identity, lifetime and text handling that techniques share. Construction takes a
 * process-wide serial and creates a macro set, which the destructor releases. Releasing a
 * technique goes through the manager, since the last reference may leave it cached instead of
 * deleted.
 */
#include "engine/material/technique.h"

#include <cstring>

#include "engine/render/hash_to_byte.h"
#include "engine/material/technique_mgr.h"
#include "engine/render/shader_macro.h"

namespace zubo::render {
namespace {

// Relaxed order is enough, as the atomic add alone keeps two threads from drawing the same serial.
std::atomic<uint32_t> nextSerial{0};

void CopyCut(char* out, size_t size, const char* text) {
    std::strncpy(out, text != nullptr ? text : "", size - 1);
    out[size - 1] = '\0';
}

}  // namespace

Technique::Technique(uint32_t kind)
    : macros(ShaderMacro::Create()),
      serial(nextSerial.fetch_add(1, std::memory_order_relaxed)),
      kind(kind),
      // The address's low 32 bits: enough to spread techniques over the 256 keys.
      sortKey(SortKeyOf(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)))) {}

Technique::~Technique() { macros->Release(); }

void Technique::Release() { TechniqueMgr::Instance().ReleaseTechnique(this); }

// The first matching key wins. The result points into the stored attribute, so it lasts no longer
// than that entry.
const char* Technique::GetSasAttribute(const char* key) {
    for (const SasAttribute& attribute : sasAttributes) {
        if (key != nullptr && std::strcmp(attribute.key, key) == 0) {
            return attribute.value;
        }
    }
    return nullptr;
}

void Technique::SetName(const char* text) { CopyCut(name, sizeof name, text); }

uint8_t Technique::SortKeyOf(uint32_t a) { return HashToByte(a); }

void Technique::SetDescription(const std::string& text) { CopyCut(description, sizeof description, text.c_str()); }

void Technique::AppendDescription(const std::string& text) {
    // The cut counts what is already there: after 250 characters 6 bytes remain, which take 5 more
    // characters and the terminator.
    const size_t used = std::strlen(description);
    CopyCut(description + used, sizeof description - used, text.c_str());
}

}  // namespace zubo::render
