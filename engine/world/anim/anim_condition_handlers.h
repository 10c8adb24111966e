#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/world/anim/anim_blend_handlers.h"

namespace zubo::world {

// The transition a condition belongs to, as its handler sees it: told after each change of the
// condition's parameter, it checks itself when it starts at the machine's current or any-state.
class IConditionTransition {
public:
    virtual ~IConditionTransition() = default;
    virtual void OnConditionChanged() = 0;
};

// One condition of a transition: the comparison value, a word typed like the parameter.
struct AnimCondition {
    uint32_t comparison = 0;
    IConditionTransition* transition = nullptr;
};

// Answers whether a transition's condition holds; valid with exactly one parameter.
class BaseConditionHandler : public AnimationBaseHandler {
public:
    explicit BaseConditionHandler(AnimCondition* owner) : owner(owner) {}
    void Update() override;
    bool IsValid() override { return parameters.size() == 1; }
    virtual bool Evaluate() = 0;

protected:
    BaseParameter* Parameter() const { return parameters.empty() ? nullptr : parameters.front(); }

    AnimCondition* owner;
};

class TrueConditionHandler final : public BaseConditionHandler {
public:
    using BaseConditionHandler::BaseConditionHandler;
    bool Evaluate() override;
};

class FalseConditionHandler final : public BaseConditionHandler {
public:
    using BaseConditionHandler::BaseConditionHandler;
    bool Evaluate() override;
};

class GreaterConditionHandler final : public BaseConditionHandler {
public:
    using BaseConditionHandler::BaseConditionHandler;
    bool Evaluate() override;
};

// Equal values count as less.
class LessConditionHandler final : public BaseConditionHandler {
public:
    using BaseConditionHandler::BaseConditionHandler;
    bool Evaluate() override;
};

class EqualConditionHandler final : public BaseConditionHandler {
public:
    using BaseConditionHandler::BaseConditionHandler;
    bool Evaluate() override;
};

class UnequalConditionHandler final : public BaseConditionHandler {
public:
    using BaseConditionHandler::BaseConditionHandler;
    bool Evaluate() override;
};

// Already bound to the parameter; null (logged, nothing bound) for an unknown type.
std::unique_ptr<BaseConditionHandler> CreateConditionHandler(const std::string& type, AnimCondition* owner,
                                                             BaseParameter* parameter);

}  // namespace zubo::world
