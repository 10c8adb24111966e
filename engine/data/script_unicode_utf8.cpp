/*
 * Encodes the interpreter's unicode units into UTF-8 in one pass, writing into a string sized for
 * the worst case and cut to length at the end.
 */
#include "engine/data/script_unicode_utf8.h"

#include <Python.h>

#include <cstdint>
#include <new>

namespace zubo::data {

// As the interpreter's own UTF-8 codec writes a unicode: a high surrogate followed by a low one
// makes one four-byte sequence, any other surrogate its three bytes.
bool UnicodeToUtf8(PyObject* value, std::string& out) {
    const Py_UNICODE* characters = PyUnicode_AS_UNICODE(value);
    const auto count = static_cast<size_t>(PyUnicode_GET_SIZE(value));
    try {
        // No unit yields more than four bytes, so the loop needs no bounds checks.
        out.resize(count * 4);
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
        return false;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    size_t at = 0;
    for (size_t i = 0; i < count;) {
        uint32_t c = static_cast<uint32_t>(characters[i++]);
        if (c < 0x80) {
            bytes[at++] = static_cast<unsigned char>(c);
            continue;
        }
        if (c < 0x800) {
            bytes[at++] = static_cast<unsigned char>(0xC0 | (c >> 6));
            bytes[at++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            continue;
        }
        if (c < 0x10000) {
            // The next unit is read only if there is one; a high surrogate at the end counts as
            // unpaired.
            const bool paired =
                c >= 0xD800 && c <= 0xDBFF && i < count && characters[i] >= 0xDC00 && characters[i] <= 0xDFFF;
            if (!paired) {
                // An unpaired surrogate is not an error here: 0xD800 becomes ED A0 80.
                bytes[at++] = static_cast<unsigned char>(0xE0 | (c >> 12));
                bytes[at++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                bytes[at++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
                continue;
            }
            // D83D and DE00 give 0xF400 | 0x200, and adding 0x10000 makes 0x1F600. The low
            // surrogate is consumed here too.
            c = (((c - 0xD800) << 10) | (static_cast<uint32_t>(characters[i++]) - 0xDC00)) + 0x10000;
        }
        // Reached by joined pairs and by single units above 0xFFFF, where the build has wide ones.
        bytes[at++] = static_cast<unsigned char>(0xF0 | (c >> 18));
        bytes[at++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        bytes[at++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        bytes[at++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    out.resize(at);
    return true;
}

}  // namespace zubo::data
