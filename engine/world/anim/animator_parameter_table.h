#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zubo::world {

class BaseParameter;

// The parameters of one animator by name. The table holds one script reference to each.
class AnimatorParameterTable {
public:
    AnimatorParameterTable() = default;
    ~AnimatorParameterTable();
    AnimatorParameterTable(const AnimatorParameterTable&) = delete;
    AnimatorParameterTable& operator=(const AnimatorParameterTable&) = delete;

    // Types "Int", "Float", "Bool" and "Trigger"; a bool's default is "True" or "False". A
    // parameter of the same name is replaced. Null for another type or default.
    BaseParameter* CreateParameter(const std::string& type, const std::string& name, const std::string& defaultText);
    BaseParameter* FindParameter(const std::string& name) const;
    // A new Float parameter of default 1.0 under a made-up name when name names none.
    BaseParameter* FindOrCreateAnonymousParameter(const std::string& name);
    // Every parameter to its default, in name order.
    void ResetAll();

private:
    uint32_t anonymousCount = 0;
    std::map<std::string, BaseParameter*> parameters;
    std::string anonymousName;
    std::string anonymousType = "Float";
    std::string anonymousDefault = "1.0";
};

}  // namespace zubo::world
