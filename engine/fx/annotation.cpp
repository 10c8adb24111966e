/*
 * Keeps a list of shared parameters addressed from 1, so the 0 that Find returns for an unknown
 * name can go straight into Get and yields null.
 */
#include "engine/fx/annotation.h"

#include "engine/fx/param.h"

namespace zubo::fx {

void Annotation::Add(std::shared_ptr<Param> entry) { entries.push_back(std::move(entry)); }

uint32_t Annotation::Find(const std::string& name) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->name == name) {
            return static_cast<uint32_t>(i + 1);
        }
    }
    return 0;
}

Param* Annotation::Get(uint32_t index) const {
    return index == 0 || index > entries.size() ? nullptr : entries[index - 1].get();
}

// Entries of sizes 4 and 16 give 12 + 4 + 16 = 32.
uint32_t Annotation::GetMemSize() const {
    uint32_t bytes = 12;
    for (const auto& entry : entries) {
        bytes += entry->size;
    }
    return bytes;
}

}  // namespace zubo::fx
