/*
 * Serves registry reads from text files in the user's configuration folder, one file for each key.
 * Opening a key maps its name to a file and parses the lines into a list of values in memory;
 * queries search that list and do not go back to the file. The caller must close each opened key
 * to free the list. The calls return their error code directly and do not set the last error.
 */
#include "platform/win32/win32_registry.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/utils/paths.h"
#include "platform/win32/win32_environment.h"
#include "platform/win32/win32_errors.h"

namespace winapi {

// An open key: its values as read from the store when it was opened.
struct HKEY__ {
    // Text is held without its terminator, which the query adds; a REG_DWORD is held as the raw
    // bytes of the number.
    struct Value {
        std::string name;
        DWORD type;
        std::string data;
    };
    std::vector<Value> values;
};

namespace {

// Also serves to recognise the predefined roots, which are mere handle values with no HKEY__
// object behind them.
const char* RootName(HKEY root) {
    if (root == HKEY_CURRENT_USER) {
        return "HKEY_CURRENT_USER";
    }
    if (root == HKEY_LOCAL_MACHINE) {
        return "HKEY_LOCAL_MACHINE";
    }
    return nullptr;
}

bool TypeOfName(const std::string& name, DWORD* type) {
    if (name == "REG_SZ") {
        *type = REG_SZ;
    } else if (name == "REG_EXPAND_SZ") {
        *type = REG_EXPAND_SZ;
    } else if (name == "REG_DWORD") {
        *type = REG_DWORD;
    } else {
        return false;
    }
    return true;
}

// "name=TYPE:value"; false for a line that is none.
bool ParseLine(std::string line, HKEY__::Value* value) {
    // The file is read in binary mode, so lines ending in CR LF still carry the CR.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    const size_t equals = line.find('=');
    // The colon is looked for after the first '=', so a name may contain colons and a value may
    // contain both signs: "a:b=REG_SZ:c:d" is the name "a:b" with the text "c:d".
    const size_t colon = equals == std::string::npos ? std::string::npos : line.find(':', equals);
    if (line.empty() || line[0] == '#' || colon == std::string::npos ||
        !TypeOfName(line.substr(equals + 1, colon - equals - 1), &value->type)) {
        return false;
    }
    value->name = line.substr(0, equals);
    const std::string text = line.substr(colon + 1);
    if (value->type != REG_DWORD) {
        value->data = text;
        return true;
    }
    char* end = nullptr;
    // strtoul sets errno on overflow but does not reset it, so an older error would make a good
    // number look bad.
    errno = 0;
    // Base 0 reads the prefix: "0x10" is 16, "010" is octal 8 and "10" is ten. Anything left after
    // the digits rejects the line.
    const unsigned long number = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || errno != 0 || number > 0xFFFFFFFFul) {
        return false;
    }
    const auto word = static_cast<DWORD>(number);
    value->data.assign(reinterpret_cast<const char*>(&word), sizeof(word));
    return true;
}

}  // namespace

std::string RegistryKeyFile(HKEY root, const char* subKey) {
    const char* rootName = RootName(root);
    const std::string folder = UserConfigFolder();
    if (rootName == nullptr || folder.empty() || subKey == nullptr || subKey[0] == '\0') {
        return {};
    }
    const std::string key = zubo::common::ToSystemPath(subKey);
    size_t start = 0;
    // Each part of the key is checked, so that "..", "." or an empty part cannot lead out of the
    // root's folder. The <= matters for a trailing slash: for "a/" the second round starts at 2,
    // the size, finds an empty part and refuses the key.
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        end = end == std::string::npos ? key.size() : end;
        const std::string part = key.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return {};
        }
        start = end + 1;
    }
    return folder + "/zubo-registry/" + rootName + "/" + key + ".key";
}

LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD, DWORD, HKEY* result) {
    if (result == nullptr) {
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    }
    *result = nullptr;
    const std::string file = RegistryKeyFile(root, subKey);
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    }
    auto* key = new HKEY__;
    std::string line;
    // Reused for all lines; ParseLine sets the name, type and data anew whenever it answers true.
    // Lines it refuses are skipped without failing the open.
    HKEY__::Value value;
    while (std::getline(in, line)) {
        if (ParseLine(line, &value)) {
            key->values.push_back(value);
        }
    }
    *result = key;
    return static_cast<LONG>(ERROR_SUCCESS);
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    // A root has to be refused before key->values is touched, since it does not point to an
    // object.
    if (key == nullptr || RootName(key) != nullptr) {
        return static_cast<LONG>(ERROR_INVALID_HANDLE);
    }
    const char* wanted = name != nullptr ? name : "";
    for (const HKEY__::Value& value : key->values) {
        // Names match in any letter case, and the first match in file order wins over later
        // duplicates. A null name looks for the value with an empty name.
        if (strcasecmp(value.name.c_str(), wanted) != 0) {
            continue;
        }
        const bool text = value.type != REG_DWORD;
        // The text "abc" needs 4 bytes with its terminator; a REG_DWORD needs just its 4.
        const size_t bytes = value.data.size() + (text ? 1 : 0);
        if (type != nullptr) {
            *type = value.type;
        }
        // A buffer that is too small, or of unknown size, stays untouched and the needed size is
        // reported if it can be. With null data the call succeeds and tells the size, so a caller
        // can ask first and allocate afterwards.
        if (data != nullptr && (size == nullptr || *size < bytes)) {
            if (size != nullptr) {
                *size = static_cast<DWORD>(bytes);
            }
            return static_cast<LONG>(ERROR_MORE_DATA);
        }
        if (data != nullptr) {
            std::memcpy(data, value.data.data(), value.data.size());
            if (text) {
                data[value.data.size()] = 0;
            }
        }
        if (size != nullptr) {
            *size = static_cast<DWORD>(bytes);
        }
        return static_cast<LONG>(ERROR_SUCCESS);
    }
    return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
}

LONG RegCloseKey(HKEY key) {
    if (key == nullptr || RootName(key) != nullptr) {
        return static_cast<LONG>(ERROR_INVALID_HANDLE);
    }
    delete key;
    return static_cast<LONG>(ERROR_SUCCESS);
}

}  // namespace winapi
