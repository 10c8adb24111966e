/*
 * Turns the condition types named in a tree into handlers that compare one parameter with the
 * condition's word. CreateConditionHandler picks the class by name and binds the parameter;
 * Evaluate then answers on demand, while Update passes a change on to the owning transition.
 */
#include "engine/world/anim/anim_condition_handlers.h"

#include "engine/utils/log_front.h"
#include "engine/world/anim/anim_parameters.h"

namespace zubo::world {

void BaseConditionHandler::Update() {
    if (owner != nullptr && owner->transition != nullptr) {
        owner->transition->OnConditionChanged();
    }
}

// On a trigger parameter the check consumes the value: after one true answer the next is false
// until the trigger is set again.
bool TrueConditionHandler::Evaluate() {
    return Parameter() != nullptr && Parameter()->Equals(BaseParameter::BoolWord(true));
}

bool FalseConditionHandler::Evaluate() {
    return Parameter() != nullptr && Parameter()->Equals(BaseParameter::BoolWord(false));
}

// Needs an owner, since the comparison word is read from it at each call. Greater does not reset a
// trigger.
bool GreaterConditionHandler::Evaluate() { return Parameter() != nullptr && Parameter()->Greater(owner->comparison); }

bool LessConditionHandler::Evaluate() { return Parameter() != nullptr && !Parameter()->Greater(owner->comparison); }

bool EqualConditionHandler::Evaluate() { return Parameter() != nullptr && Parameter()->Equals(owner->comparison); }

// Not the plain negation of Equal: without a parameter both answer false.
bool UnequalConditionHandler::Evaluate() { return Parameter() != nullptr && !Parameter()->Equals(owner->comparison); }

std::unique_ptr<BaseConditionHandler> CreateConditionHandler(const std::string& type, AnimCondition* owner,
                                                             BaseParameter* parameter) {
    std::unique_ptr<BaseConditionHandler> made;
    if (type == "True" || type == "IsTrue") {
        made = std::make_unique<TrueConditionHandler>(owner);
    } else if (type == "False" || type == "IsFalse") {
        made = std::make_unique<FalseConditionHandler>(owner);
    } else if (type == "Greater") {
        made = std::make_unique<GreaterConditionHandler>(owner);
    } else if (type == "Less") {
        made = std::make_unique<LessConditionHandler>(owner);
    } else if (type == "Equal") {
        made = std::make_unique<EqualConditionHandler>(owner);
    } else if (type == "NotEqual") {
        made = std::make_unique<UnequalConditionHandler>(owner);
    } else {
        common::LogError("[ParamHandler] Invalid Condition Handler type: %s", type.c_str());
        return nullptr;
    }
    // With a null parameter the handler is still returned, but IsValid and Evaluate answer false
    // until one is added.
    if (parameter != nullptr) {
        made->AddParameter(parameter);
    }
    return made;
}

}  // namespace zubo::world
