/*
 * Supplies the palettes that markup colours are picked from, held by one instance built on first
 * use. Nothing changes the tables after construction, so labels can keep a pointer to the one they
 * looked up.
 */
#include "engine/mirel2d/mirel/label/rich_color_def.h"

namespace mirel2d {

RichColorDef::RichColorDef()
    : defaultTable{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFFFFFF, 0x000000, 0x800080, 0xFFA500, 0xFFC0CB, 0xFFD700},
      tables{{"light",
              {0xC12A2A, 0x00892D, 0x245EBD, 0xFFFF00, 0x795648, 0x000000, 0xA123B8, 0xD05800, 0xFFC0CB, 0xCB7C00}},
             {"dark",
              {0xC12A2A, 0x33CA70, 0x3F8FF1, 0xFFFF00, 0xF1DAC1, 0x000000, 0xE14DFF, 0xFF6C00, 0xFFC0CB, 0xFFF000}}} {}

RichColorDef* RichColorDef::getInstance() {
    static RichColorDef instance;
    return &instance;
}

const RichColorTable& RichColorDef::find(const std::string& tag) const {
    const auto found = tables.find(tag);
    return found != tables.end() ? found->second : defaultTable;
}

}  // namespace mirel2d
