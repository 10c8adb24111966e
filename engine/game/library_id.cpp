#include "engine/game/library_id.h"

#include <string>

#include "engine/filesystem/normalize_name.h"
#include "engine/utils/hashing.h"
#include "engine/utils/string_utils.h"

namespace zubo::game {
namespace {

constexpr size_t kMaxNameLength = 259;

}  // namespace

uint32_t LibraryId(const char* name) {
    std::string text(name == nullptr ? "" : name);
    if (text.size() > kMaxNameLength)
        text.resize(kMaxNameLength);
    text = common::ToLowerCopy(text);
    std::string normalized;
    if (filesystem::NormalizeName(text, normalized)) {
        text = normalized;
    }
    const size_t slash = text.rfind('/');
    const std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
    return common::HashString(last.c_str());
}

}  // namespace zubo::game
