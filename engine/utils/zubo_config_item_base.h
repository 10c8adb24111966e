#pragma once

#include <string>
#include <vector>

namespace zubo::utils {

class XmlDocHandle;

// A declared configuration option, as the option registry walks it.
class ZuboConfigItemBase {
public:
    virtual ~ZuboConfigItemBase() = default;
    virtual void Load(const XmlDocHandle& config) = 0;
    // Appends section, key, value as text and documentation.
    virtual void Describe(std::vector<std::string>& out) = 0;
};

}  // namespace zubo::utils
