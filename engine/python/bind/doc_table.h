#pragma once

// A module's help texts as a table of script names and texts.
#include <cstring>
#include <span>

namespace zubo::python::bind {

struct NamedDoc {
    const char* name;
    const char* text;
};

// The text of the name; null for a name the table does not hold.
inline const char* FindDoc(std::span<const NamedDoc> docs, const char* name) {
    for (const NamedDoc& doc : docs) {
        if (std::strcmp(doc.name, name) == 0) {
            return doc.text;
        }
    }
    return nullptr;
}

}  // namespace zubo::python::bind
