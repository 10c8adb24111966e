#include "engine/mirel2d/mirel/editor-support/widget_reader.h"

#include <cstdlib>

#include "engine/mirel2d/mirel/base/text_utils.h"

namespace mirelstudio {

WidgetReader::WidgetReader() {
    valueToInt = [](const std::string& text) { return std::atoi(text.c_str()); };
    valueToBool = [this](const std::string& text) { return valueToInt(text) == 1; };
    valueToFloat = [](const std::string& text) { return static_cast<float>(mirel2d::utils::atof(text.c_str())); };
}

}  // namespace mirelstudio
