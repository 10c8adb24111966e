#pragma once

#include <functional>
#include <string>

namespace mirelstudio {

// The base of the widget readers: how property texts of a layout file become numbers and truth
// values.
class WidgetReader {
public:
    WidgetReader();
    virtual ~WidgetReader() = default;
    // The truth converter is bound to this reader.
    WidgetReader(const WidgetReader&) = delete;
    WidgetReader& operator=(const WidgetReader&) = delete;

    // atoi of the text up to its first NUL.
    std::function<int(const std::string&)> valueToInt;
    // True exactly when the reader's current valueToInt gives 1.
    std::function<bool(const std::string&)> valueToBool;
    // The toolkit's atof (seven decimals kept), narrowed to float.
    std::function<float(const std::string&)> valueToFloat;
};

}  // namespace mirelstudio
