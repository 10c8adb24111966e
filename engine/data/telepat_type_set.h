#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/data/telepat_param.h"

namespace Json {
class Value;
}

namespace telepat {

// Owns every kind of one set of definitions: the built-in kinds and the named instance kinds
// of the types text.
class TypeSet : public TelepatBase {
public:
    TypeSet();
    ~TypeSet();

    // Builds the instance kinds of the types text in priority, then name order.
    bool Init(const Json::Value& root);

    // A parameter definition (message parameter, FixDict field, List element) with its kind;
    // its default is read when withDefault. Null with the error text set.
    std::unique_ptr<ParamDef> ResolveParam(const Json::Value& definition, const std::string& name, bool withDefault);

private:
    bool BuildInstance(const std::string& name, const Json::Value& definition);
    std::unique_ptr<Param> BuildList(const std::string& name, const Json::Value& definition);
    std::unique_ptr<Param> BuildFixDict(const std::string& name, const Json::Value& definition);
    std::unique_ptr<Param> BuildConstString(const std::string& name, const Json::Value& definition);
    std::unique_ptr<Param> BuildTuple(const std::string& name, const Json::Value& definition);
    bool ReadDefault(const Json::Value& value, ParamDef& param);
    bool RequireString(const Json::Value& object, const char* key, std::string& out);
    Param* BuiltIn(int32_t code) const;
    Param* Instance(const std::string& name) const;

    std::map<int32_t, std::unique_ptr<Param>> builtIns_;
    std::map<std::string, std::unique_ptr<Param>> instances_;
};

}  // namespace telepat
