#pragma once

#include <string>

namespace labeltest {

// Debian's font files every label suite lays its texts out in.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kWenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

}  // namespace labeltest
