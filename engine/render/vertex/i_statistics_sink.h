#pragma once

#include <string>

namespace zubo::render {

// Where statistics dumps write: nested named entries holding named values.
class IStatisticsSink {
public:
    virtual void BeginEntry(const std::string& name) = 0;
    virtual void Value(const std::string& key, const std::string& value) = 0;
    virtual void Value(const std::string& key, double value) = 0;
    virtual void EndEntry() = 0;

protected:
    ~IStatisticsSink() = default;
};

}  // namespace zubo::render
