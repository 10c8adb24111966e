/*
 * Turns a four-word identifier into fixed-width hexadecimal text and back, each word padded to
 * eight digits.
 */
#include "engine/material/material_id_text.h"

#include <cstdio>

namespace zubo::render {

std::string FormatMaterialId(const MaterialId& id) {
    char text[40];
    std::snprintf(text, sizeof(text), "%08X-%08X-%08X-%08X", id.words[0], id.words[1], id.words[2], id.words[3]);
    return text;
}

MaterialId ParseMaterialId(const char* text) {
    // Null text gives four zero words, as does text without a leading number.
    MaterialId id = {};
    if (text != nullptr) {
        // The widths keep every word within 32 bits.
        std::sscanf(text, "%8X-%8X-%8X-%8X", &id.words[0], &id.words[1], &id.words[2], &id.words[3]);
    }
    return id;
}

}  // namespace zubo::render
