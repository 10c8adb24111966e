/*
 * Turns the text tables of the open-world folder into ids, paths and effect descriptions, and
 * keeps no state between calls. ForEachIdLine cuts a text into lines and hands on each id with its
 * value; the callback can then pass the value to TablePath or SplitMaterialValue.
 */
#include "engine/open_world/id_tables.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"

namespace zubo::world {

void ForEachIdLine(std::string_view text, const std::function<void(uint32_t, std::string_view)>& take) {
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 2);
        const size_t space = line.find(' ');
        if (space == 0 || space == std::string_view::npos)
            continue;
        // Counted in 64 bits so that an id past 32 bits shows: "4294967296" exceeds UINT32_MAX at
        // its last digit. The flag never turns true again, so a longer run of digits cannot wrap
        // back to a valid id.
        uint64_t id = 0;
        bool number = true;
        for (char digit : line.substr(0, space)) {
            number = number && digit >= '0' && digit <= '9';
            id = id * 10 + static_cast<uint64_t>(digit - '0');
            number = number && id <= UINT32_MAX;
        }
        if (number)
            take(static_cast<uint32_t>(id), line.substr(space + 1));
    }
}

std::string TablePath(const std::string& folder, std::string_view value) {
    if (value.find('\\') != std::string_view::npos)
        return std::string(value);
    return folder + "\\" + std::string(value);
}

void SplitMaterialValue(std::string_view value, std::string& effect, MacroPairs& macros) {
    effect.clear();
    macros.clear();
    std::vector<std::string> parts;
    while (!value.empty()) {
        const size_t space = value.find(' ');
        if (space != 0)
            parts.emplace_back(value.substr(0, space));
        value = space == std::string_view::npos ? std::string_view{} : value.substr(space + 1);
    }
    if (parts.empty())
        return;
    effect = parts[0];
    // "a.zfx M 1 N" has four parts: (M, 1) is taken at i = 1, and N stays out because i + 1 = 4 is
    // past the end.
    for (size_t i = 1; i + 1 < parts.size(); i += 2)
        macros.emplace_back(parts[i], parts[i + 1]);
}

}  // namespace zubo::world
