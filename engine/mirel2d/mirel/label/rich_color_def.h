#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace mirel2d {

// Ten colours, 0xRRGGBB, that markup picks by index.
using RichColorTable = std::array<uint32_t, 10>;

// The named colour tables of marked-up texts ("light", "dark"); every other tag gets the default
// table. Made on first use, main thread only.
class RichColorDef {
public:
    static RichColorDef* getInstance();

    // The table registered for the tag, or the default one; valid for the process's life.
    const RichColorTable& find(const std::string& tag) const;

private:
    RichColorDef();

    RichColorTable defaultTable;
    std::map<std::string, RichColorTable> tables;
};

}  // namespace mirel2d
