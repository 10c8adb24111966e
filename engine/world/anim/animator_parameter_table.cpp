/*
 * Makes parameters from a type word and a default text, and owns one reference to each under its
 * name. Lookups hand out borrowed pointers, so a parameter that is to outlive its replacement or
 * the table needs a reference of its own.
 */
#include "engine/world/anim/animator_parameter_table.h"

#include <cstdio>
#include <cstdlib>

#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/anim_script_ref.h"

namespace zubo::world {

AnimatorParameterTable::~AnimatorParameterTable() {
    if (parameters.empty()) {
        return;
    }
    // The releases may end script objects, so they run under the script lock; an empty table
    // returns before taking it.
    ScriptLockScope lock;
    for (auto& [name, parameter] : parameters) {
        parameter->DecRef();
    }
}

BaseParameter* AnimatorParameterTable::CreateParameter(const std::string& type, const std::string& name,
                                                       const std::string& defaultText) {
    BaseParameter* made = nullptr;
    if (type == "Int") {
        // Text that is no number gives 0 here and 0.0 for Float, so these two types do not fail.
        made = new IntParameter(name, std::atoi(defaultText.c_str()));
    } else if (type == "Float") {
        made = new FloatParameter(name, static_cast<float>(std::atof(defaultText.c_str())));
    } else if (type == "Bool" || type == "Trigger") {
        if (defaultText != "True" && defaultText != "False") {
            return nullptr;
        }
        const bool initial = defaultText == "True";
        made = type == "Bool" ? static_cast<BaseParameter*>(new BoolParameter(name, initial))
                              : new TriggerParameter(name, initial);
    } else {
        return nullptr;
    }
    BaseParameter*& slot = parameters[name];
    // The map makes a null slot for a new name; an old parameter gives up the table's reference.
    if (slot != nullptr) {
        slot->DecRef();
    }
    slot = made;
    return made;
}

BaseParameter* AnimatorParameterTable::FindParameter(const std::string& name) const {
    const auto found = parameters.find(name);
    return found == parameters.end() ? nullptr : found->second;
}

BaseParameter* AnimatorParameterTable::FindOrCreateAnonymousParameter(const std::string& name) {
    if (BaseParameter* found = FindParameter(name)) {
        return found;
    }
    char made[64];
    // The first made-up name is ____anonymous_parameter_0__. The name asked for is not stored, so
    // asking for it again makes another parameter.
    std::snprintf(made, sizeof(made), "____anonymous_parameter_%u__", anonymousCount);
    ++anonymousCount;
    anonymousName = made;
    return CreateParameter(anonymousType, anonymousName, anonymousDefault);
}

void AnimatorParameterTable::ResetAll() {
    for (auto& [name, parameter] : parameters) {
        parameter->ResetToDefault();
    }
}

}  // namespace zubo::world
