/*
 * Turns a JSON object of type definitions into linked kinds that check, decode and encode script
 * values. Init makes the built-in kinds, sorts the definitions by priority and name, and builds
 * them one after another, so a definition can refer only to built-ins and to instances already
 * finished. The builders resolve names to raw pointers into the two maps, which own the kinds, so
 * nothing resolved here may outlive the set. A failure sets the error text and stops the build,
 * leaving the kinds made before it in the maps.
 */
#include "engine/data/telepat_type_set.h"

#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/data/telepat_const_string.h"
#include "engine/data/telepat_fix_dict.h"
#include "engine/data/telepat_json.h"
#include "engine/data/telepat_map_params.h"
#include "engine/data/telepat_normal_dict.h"
#include "engine/data/telepat_object_id.h"
#include "engine/data/telepat_scalar_params.h"
#include "engine/data/telepat_sequence_params.h"

namespace telepat {
namespace {

// One accepted priority word and its place in the build order; the lowest rank is built first.
struct Priority {
    std::string_view text;
    int rank;
};

constexpr Priority kPriorities[] = {{"high", 0}, {"med", 1}, {"low", 2}};
// A definition that names no priority is built along with the "med" ones.
constexpr int kDefaultPriority = 1;
// Measured by Param::Depth, where a List is one deeper than its element: over an element at depth
// 99 it comes to 100 and passes, over one at 100 it comes to 101 and is refused.
constexpr uint32_t kMaxKindDepth = 100;
constexpr uint64_t kMaxSizelessValues = 65536;

// The build rank of a definition, -1 for an unknown priority.
int PriorityRank(const Json::Value& definition) {
    if (!definition.isMember("priority")) {
        return kDefaultPriority;
    }
    const Json::Value& priority = definition["priority"];
    if (priority.isString()) {
        for (const Priority& entry : kPriorities) {
            if (entry.text == priority.asString()) {
                return entry.rank;
            }
        }
    }
    // Reached for an unlisted word, "High" included, and for a priority that is not a string, such
    // as 1 or null.
    return -1;
}

std::string ShownText(const Json::Value& value) { return value.isString() ? value.asString() : JsonText(value); }

}  // namespace

TypeSet::TypeSet() = default;
TypeSet::~TypeSet() = default;

// Call it once per set: a second call would replace the built-in kinds while instances still point
// at the old ones.
bool TypeSet::Init(const Json::Value& root) {
    builtIns_[kStr] = std::make_unique<Str>();
    builtIns_[kObjectId] = std::make_unique<ObjectId>();
    builtIns_[kUInt32] = std::make_unique<UInt32>();
    builtIns_[kBool] = std::make_unique<Bool>();
    builtIns_[kFloat] = std::make_unique<Float>();
    builtIns_[kDouble] = std::make_unique<Double>();
    builtIns_[kSInt32] = std::make_unique<SInt32>();
    builtIns_[kLowO] = std::make_unique<LowO>();
    builtIns_[kHighO] = std::make_unique<HighO>();
    builtIns_[kMapPosition] = std::make_unique<MapPosition>();
    builtIns_[kNormalDict] = std::make_unique<NormalDict>();

    if (!root.isObject()) {
        SetError("Types root is not json object");
        return false;
    }
    // Every definition's shape and priority is checked before anything is built, so a bad priority
    // in the last one fails before the first instance exists.
    std::vector<std::pair<int, std::string>> order;
    for (const std::string& name : root.getMemberNames()) {
        const Json::Value& definition = root[name];
        if (!definition.isObject()) {
            SetError("Type definition is not json object name=%s", name.c_str());
            return false;
        }
        const int rank = PriorityRank(definition);
        if (rank < 0) {
            SetError("Unknown priority string=[%s]", ShownText(definition["priority"]).c_str());
            return false;
        }
        order.emplace_back(rank, name);
    }
    // Pairs compare by rank, then by name. With "b" high, "a" low and "c" without a priority the
    // order is b, c, a: "c" may refer to "b" but not to "a".
    std::sort(order.begin(), order.end());
    for (const auto& [rank, name] : order) {
        if (!BuildInstance(name, root[name])) {
            return false;
        }
    }
    return true;
}

// Picks the builder by meta_type. The instance enters the map only after all checks have passed,
// so no later definition can find a rejected one.
bool TypeSet::BuildInstance(const std::string& name, const Json::Value& definition) {
    std::string metaType;
    if (!RequireString(definition, "meta_type", metaType)) {
        return false;
    }
    std::unique_ptr<Param> instance;
    switch (TypeCodeOf(metaType)) {
        case kList:
            instance = BuildList(name, definition);
            break;
        case kFixDict:
            instance = BuildFixDict(name, definition);
            break;
        case kConstString:
            instance = BuildConstString(name, definition);
            break;
        case kTuple:
            instance = BuildTuple(name, definition);
            break;
        default:
            SetError("Not inst type %s", metaType.c_str());
            return false;
    }
    // The builder has set the error text already.
    if (!instance) {
        return false;
    }
    // Decoding and encoding recurse once per level: definitions are held to a depth any stack takes.
    if (instance->Depth() > kMaxKindDepth) {
        SetError("Type nesting deeper than %u levels name=%s", kMaxKindDepth, name.c_str());
        return false;
    }
    // emplace leaves an existing entry alone, which matters because other kinds may hold a pointer
    // to it.
    if (!instances_.emplace(name, std::move(instance)).second) {
        SetError("found duplicate inst name=%s", name.c_str());
        return false;
    }
    return true;
}

// Just the kind pointer of the resolved node goes into the List; the ParamDef itself ends with
// this call, and its name serves error texts.
std::unique_ptr<Param> TypeSet::BuildList(const std::string& name, const Json::Value& definition) {
    const Json::Value& element = definition["element"];
    if (!element.isObject()) {
        SetError("List element is not json object node_name=%s", name.c_str());
        return nullptr;
    }
    // A default_value on a list element is ignored, not rejected.
    const std::unique_ptr<ParamDef> node = ResolveParam(element, "ListNode", /*withDefault=*/false);
    return node ? std::make_unique<List>(name, node->kind) : nullptr;
}

std::unique_ptr<Param> TypeSet::BuildFixDict(const std::string& name, const Json::Value& definition) {
    const Json::Value& keyValues = definition["key_values"];
    if (!keyValues.isObject()) {
        SetError("FixDict key_values is not json dict");
        return nullptr;
    }
    std::vector<std::unique_ptr<ParamDef>> fields;
    // JsonCpp gives member names in sorted order, so the fields arrive by name and not in the
    // order of the text.
    for (const std::string& field : keyValues.getMemberNames()) {
        if (!keyValues[field].isObject()) {
            SetError("FixDict key_value pair must be json dict, field_name=%s", field.c_str());
            return nullptr;
        }
        std::unique_ptr<ParamDef> param = ResolveParam(keyValues[field], field, /*withDefault=*/true);
        if (!param) {
            return nullptr;
        }
        fields.push_back(std::move(param));
    }
    auto instance = std::make_unique<FixDict>(name);
    if (!instance->Init(std::move(fields))) {
        SetError("Init fix dict error =%s", name.c_str());
        return nullptr;
    }
    return instance;
}

// An empty array passes the checks here, which leaves the decision on it to ConstString::Init.
std::unique_ptr<Param> TypeSet::BuildConstString(const std::string& name, const Json::Value& definition) {
    const Json::Value& strings = definition["strings"];
    if (!strings.isArray()) {
        SetError("ConstString strings is not json array node_name=%s", name.c_str());
        return nullptr;
    }
    std::vector<std::string> texts;
    for (const Json::Value& text : strings) {
        if (!text.isString()) {
            SetError("ConstString strings is not string node_name=%s s=%s", name.c_str(), JsonText(text).c_str());
            return nullptr;
        }
        texts.push_back(text.asString());
    }
    auto instance = std::make_unique<ConstString>(name);
    if (!instance->Init(texts)) {
        SetError("Init const string error =%s", name.c_str());
        return nullptr;
    }
    return instance;
}

// Elements are bare type names, not definitions with a param_type as in List and FixDict, so they
// carry no defaults.
std::unique_ptr<Param> TypeSet::BuildTuple(const std::string& name, const Json::Value& definition) {
    const Json::Value& elements = definition["elements"];
    if (!elements.isArray()) {
        SetError("Tuple elements is not json array node_name=%s", name.c_str());
        return nullptr;
    }
    std::vector<Param*> kinds;
    for (const Json::Value& element : elements) {
        if (!element.isString()) {
            SetError("Tuple elements is not string node_name=%s s=%s", name.c_str(), JsonText(element).c_str());
            return nullptr;
        }
        const std::string typeName = element.asString();
        const int32_t code = TypeCodeOf(typeName);
        // A meta type alone does not say what it holds; the element has to name an instance of it
        // instead.
        if (IsMetaType(code)) {
            SetError("Need a concrete type, but get abstract type=%s", typeName.c_str());
            return nullptr;
        }
        // Built-in names win: an instance that bears the name of a built-in type cannot be reached
        // from a tuple.
        Param* kind = code != kUnknownType ? BuiltIn(code) : Instance(typeName);
        if (kind == nullptr) {
            SetError("Unknown type=%s", typeName.c_str());
            return nullptr;
        }
        kinds.push_back(kind);
    }
    auto tuple = std::make_unique<Tuple>(name, std::move(kinds));
    // Tuples of tuples make values without taking bytes: a few bytes must not make millions.
    if (tuple->SizelessValues() > kMaxSizelessValues) {
        SetError("Tuple init error =%s", name.c_str());
        return nullptr;
    }
    return tuple;
}

// A built-in is named by param_type alone. For a meta type, param_type gives the family and
// param_type_inst the instance, which must have been built by then.
std::unique_ptr<ParamDef> TypeSet::ResolveParam(const Json::Value& definition, const std::string& name,
                                                bool withDefault) {
    // The object test comes first because JsonCpp's lookup by key fails on a value that is neither
    // an object nor null.
    if (!definition.isObject() || !definition["param_type"].isString()) {
        SetError("param_name=%s is invailid", name.c_str());
        return nullptr;
    }
    const std::string typeName = definition["param_type"].asString();
    const int32_t code = TypeCodeOf(typeName);
    auto param = std::make_unique<ParamDef>();
    param->name = name;
    if (!IsMetaType(code)) {
        param->kind = BuiltIn(code);
        if (param->kind == nullptr) {
            SetError("cannot find original type_name=%s", typeName.c_str());
            return nullptr;
        }
    } else {
        std::string instanceName;
        if (!RequireString(definition, "param_type_inst", instanceName)) {
            return nullptr;
        }
        param->kind = Instance(instanceName);
        if (param->kind == nullptr) {
            SetError("cannot find inst=%s in %s", instanceName.c_str(), name.c_str());
            return nullptr;
        }
        // Keeps the two names in step: an instance of another meta type than the one in param_type
        // is refused.
        if (param->kind->TypeCode() != code) {
            SetError("inst type=%d is not argee with name=%s", code, name.c_str());
            return nullptr;
        }
    }
    // A null default_value counts as none, since the const lookup gives null for a missing member
    // too.
    if (withDefault && !definition["default_value"].isNull() && !ReadDefault(definition["default_value"], *param)) {
        return nullptr;
    }
    return param;
}

// Chooses the member of defaultValue by the kind, which must be resolved before. hasDefault is set
// last, so a refused value leaves the parameter without a default.
bool TypeSet::ReadDefault(const Json::Value& value, ParamDef& param) {
    const std::string text = JsonText(value);
    const int32_t code = param.kind->TypeCode();
    switch (code) {
        case kUInt32:
            // isUInt tests the range as well as the type: -1 and 4294967296 are both refused.
            if (!value.isUInt()) {
                SetError("Default value need unsigned int, default_value=%s", text.c_str());
                return false;
            }
            param.defaultValue.uint32 = value.asUInt();
            break;
        case kSInt32:
            if (!value.isInt()) {
                SetError("Default value need int, default_value=%s", text.c_str());
                return false;
            }
            param.defaultValue.sint32 = value.asInt();
            break;
        case kBool:
            if (!value.isBool()) {
                SetError("Default value need bool, default_value=%s", text.c_str());
                return false;
            }
            param.defaultValue.boolean = value.asBool();
            break;
        case kFloat:
        case kLowO:
        case kHighO:
            // isDouble is true for whole numbers too, so a default of 3 is accepted and stored as
            // 3.0.
            if (!value.isDouble()) {
                SetError("Default value need float, default_value=%s", text.c_str());
                return false;
            }
            // The limit is tested on the double, before the cast narrows it to 32 bits.
            if (std::fabs(value.asDouble()) > kFloatLimit) {
                SetError("Float exceed limit %s", text.c_str());
                return false;
            }
            param.defaultValue.real32 = static_cast<float>(value.asDouble());
            break;
        case kDouble:
            if (!value.isDouble()) {
                SetError("Default value need float, default_value=%s", text.c_str());
                return false;
            }
            param.defaultValue.real64 = value.asDouble();
            break;
        case kStr:
        case kObjectId:
            SetError("Cannot parse default value for type=%d, default_value=%s", code, text.c_str());
            return false;
        default:
            SetError("None default value type=%d has default_value=%s", code, text.c_str());
            return false;
    }
    param.hasDefault = true;
    return true;
}

// Writes out only on success; a missing key and a value of the wrong type get separate messages.
bool TypeSet::RequireString(const Json::Value& object, const char* key, std::string& out) {
    if (!object.isMember(key)) {
        SetError("Cannot find atrribute in json =%s", key);
        return false;
    }
    if (!object[key].isString()) {
        SetError("attribute is not string, type=%s", key);
        return false;
    }
    out = object[key].asString();
    return true;
}

Param* TypeSet::BuiltIn(int32_t code) const {
    const auto found = builtIns_.find(code);
    return found != builtIns_.end() ? found->second.get() : nullptr;
}

// Finds only what BuildInstance has finished so far. A definition that names itself or a later one
// gets null, which rules out cycles among the kinds.
Param* TypeSet::Instance(const std::string& name) const {
    const auto found = instances_.find(name);
    return found != instances_.end() ? found->second.get() : nullptr;
}

}  // namespace telepat
