#include "engine/world/anim/anim_blend_handlers.h"

#include <cmath>

#include "engine/utils/log_front.h"
#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/anim_script_ref.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/blend_node.h"
#include "engine/world/anim/blend_node_child_state.h"
#include "engine/world/anim/source_node.h"

namespace zubo::world {
namespace {

constexpr float kNear = 1e-5f;
constexpr float kTwoPi = 6.2831855f;

// A parameter's value as a number: floats as they are, integers and bools converted.
float NumberOf(BaseParameter* parameter) {
    if (auto* f = dynamic_cast<FloatParameter*>(parameter)) {
        return f->GetValue();
    }
    if (auto* i = dynamic_cast<IntParameter*>(parameter)) {
        return static_cast<float>(i->GetValue());
    }
    if (auto* b = dynamic_cast<BoolParameter*>(parameter)) {
        return b->GetValue() ? 1.0f : 0.0f;
    }
    return 0.0f;
}

}  // namespace

float InverseLerp(float a, float b, float v) {
    const float t = std::fabs(a - b) <= kNear ? 0.0f : (v - a) / (b - a);
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

float Lerp(float a, float b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return (1.0f - t) * a + t * b;
}

AnimationBaseHandler::~AnimationBaseHandler() {
    if (parameters.empty()) {
        return;
    }
    ScriptLockScope lock;
    for (BaseParameter* parameter : parameters) {
        parameter->RemoveListener(this);
        parameter->DecRef();
    }
}

void AnimationBaseHandler::AddParameter(BaseParameter* parameter) {
    {
        ScriptLockScope lock;
        parameter->IncRef();
    }
    parameters.push_back(parameter);
    parameter->AddListener(nextIndex, this);
    ++nextIndex;
}

bool BaseBlendHandler::IsOwnerActive() { return owner != nullptr && owner->IsActive(); }

float BaseBlendHandler::Position(const BlendNodeChildState& slot, size_t index) {
    return index < slot.positions.size() ? slot.positions[index] : 0.0f;
}

float BaseBlendHandler::FloatValue(size_t parameter) const {
    return parameter < parameters.size() ? NumberOf(parameters[parameter]) : 0.0f;
}

bool Simple1DBlendHandler::IsValid() {
    return parameters.size() == 1 && dynamic_cast<FloatParameter*>(parameters[0]) != nullptr;
}

void Simple1DBlendHandler::Prepare() {
    auto& slots = owner->children;
    for (size_t i = 1; i < slots.size(); ++i) {
        BlendNodeChildState* moving = slots[i];
        size_t at = i;
        while (at > 0 && Position(*slots[at - 1], 0) > Position(*moving, 0)) {
            slots[at] = slots[at - 1];
            --at;
        }
        slots[at] = moving;
    }
}

void Simple1DBlendHandler::Update() {
    auto& slots = owner->children;
    if (slots.empty()) {
        return;
    }
    const float v = FloatValue(0);
    BlendNodeChildState* hi = nullptr;
    BlendNodeChildState* lo = nullptr;
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i]->SetTargetWeight(0.0f);
        if (hi == nullptr && Position(*slots[i], 0) > v) {
            hi = slots[i];
            lo = i > 0 ? slots[i - 1] : hi;
        }
    }
    if (hi == nullptr) {
        slots.back()->SetTargetWeight(1.0f);
    } else if (lo == hi) {
        hi->SetTargetWeight(1.0f);
    } else if (std::fabs(Position(*lo, 0) - v) < kNear) {
        lo->SetTargetWeight(1.0f);
    } else if (std::fabs(Position(*hi, 0) - v) < kNear) {
        hi->SetTargetWeight(1.0f);
    } else {
        const float t = InverseLerp(Position(*lo, 0), Position(*hi, 0), v);
        lo->SetTargetWeight(1.0f - t);
        hi->SetTargetWeight(t);
    }
}

void SimpleDirectional2DBlendHandler::Prepare() {
    centre = nullptr;
    rim.clear();
    for (BlendNodeChildState* slot : owner->children) {
        const float x = Position(*slot, 0);
        const float y = Position(*slot, 1);
        slot->positions.resize(2, 0.0f);
        slot->positions.push_back(std::atan2(y, x));
        slot->positions.push_back(std::sqrt(x * x + y * y));
        if (slot->positions[3] < kNear) {
            centre = slot;
            continue;
        }
        auto at = rim.begin();
        while (at != rim.end() && (*at)->positions[2] <= slot->positions[2]) {
            ++at;
        }
        rim.insert(at, slot);
    }
}

void SimpleDirectional2DBlendHandler::Update() {
    if (rim.empty()) {
        return;
    }
    const float x = FloatValue(0);
    const float y = FloatValue(1);
    const float a = std::atan2(y, x);
    const float m = std::sqrt(x * x + y * y);
    size_t above = rim.size();
    for (size_t i = 0; i < rim.size(); ++i) {
        rim[i]->SetTargetWeight(0.0f);
        if (above == rim.size() && rim[i]->positions[2] > a) {
            above = i;
        }
    }
    BlendNodeChildState* lo = nullptr;
    BlendNodeChildState* hi = nullptr;
    float loAngle = 0.0f;
    float hiAngle = 0.0f;
    if (above == rim.size()) {
        lo = rim.back();
        hi = rim.front();
        loAngle = lo->positions[2];
        hiAngle = hi->positions[2] + kTwoPi;
    } else if (above == 0) {
        lo = rim.back();
        hi = rim.front();
        loAngle = lo->positions[2] - kTwoPi;
        hiAngle = hi->positions[2];
    } else {
        lo = rim[above - 1];
        hi = rim[above];
        loAngle = lo->positions[2];
        hiAngle = hi->positions[2];
    }
    const float t = InverseLerp(loAngle, hiAngle, a);
    if (centre == nullptr) {
        if (lo == hi) {
            lo->SetTargetWeight(1.0f);
        } else {
            lo->SetTargetWeight(1.0f - t);
            hi->SetTargetWeight(t);
        }
        return;
    }
    const float rimRadius = Lerp(lo->positions[3], hi->positions[3], t);
    const float r = InverseLerp(0.0f, rimRadius, m);
    if (lo == hi) {
        lo->SetTargetWeight(r);
    } else {
        lo->SetTargetWeight((1.0f - t) * r);
        hi->SetTargetWeight(t * r);
    }
    centre->SetTargetWeight(1.0f - r);
}

void DirectChildHandler::Update() {
    if (slot != nullptr) {
        slot->SetTargetWeight(FloatValue(0));
    }
}

void DirectBlendHandler::AddParameter(BaseParameter* parameter) {
    const size_t number = childHandlers.size();
    BlendNodeChildState* slot = number < owner->children.size() ? owner->children[number] : nullptr;
    if (slot == nullptr) {
        common::LogError("[ParamHandler] Direct Blend Type's child number less than param number.");
    }
    childHandlers.push_back(std::make_unique<DirectChildHandler>(owner, slot));
    childHandlers.back()->AddParameter(parameter);
}

void DirectBlendHandler::Update() {
    for (auto& child : childHandlers) {
        child->Update();
    }
}

void SelectBlendHandler::Update() {
    if (parameters.empty()) {
        SelectAtRandom();
        return;
    }
    const auto* parameter = dynamic_cast<IntParameter*>(parameters[0]);
    const float k = parameter != nullptr ? static_cast<float>(parameter->GetValue()) : NumberOf(parameters[0]);
    for (BlendNodeChildState* slot : owner->children) {
        const bool chosen = !slot->positions.empty() && std::fabs(slot->positions[0] - k) <= kNear;
        slot->SetTargetWeight(chosen ? 1.0f : 0.0f);
    }
}

void SelectBlendHandler::SelectAtRandom() {
    Animator* animator = owner->GetAnimator();
    const auto count = static_cast<uint32_t>(owner->children.size());
    if (animator == nullptr || count == 0) {
        return;
    }
    const uint32_t index = animator->random.GetInt(0, count);
    for (uint32_t i = 0; i < count; ++i) {
        owner->children[i]->SetTargetWeight(i == index ? 1.0f : 0.0f);
    }
}

void SourceHandler::OnParameterChanged(uint32_t index) {
    if (index >= parameters.size()) {
        return;
    }
    const float value = NumberOf(parameters[index]);
    switch (index) {
        case 0:
            // A desired duration of 0 would make the clock infinitely fast: the scale stays.
            if (value != 0.0f) {
                owner->timeScale = owner->GetLength() / value;
            }
            break;
        case 1:
            owner->timeScale = value;
            break;
        case 2:
            owner->yaw = value;
            break;
        case 3:
            owner->SetPhase(value);
            break;
        default:
            break;
    }
}

std::unique_ptr<BaseBlendHandler> CreateBlendHandler(const std::string& type, BlendNode* owner) {
    if (type == "Simple1D") {
        return std::make_unique<Simple1DBlendHandler>(owner);
    }
    if (type == "SimpleDirectional2D") {
        return std::make_unique<SimpleDirectional2DBlendHandler>(owner);
    }
    if (type == "FreeformDirectional2D") {
        return std::make_unique<FreeformDirectional2DBlendHandler>(owner);
    }
    if (type == "FreeformCartesian2D") {
        return std::make_unique<FreeformCartesian2DBlendHandler>(owner);
    }
    if (type == "Direct") {
        return std::make_unique<DirectBlendHandler>(owner);
    }
    if (type == "____Select__") {
        return std::make_unique<SelectBlendHandler>(owner);
    }
    if (type == "Random") {
        return std::make_unique<RandomBlendHandler>(owner);
    }
    common::LogError("[ParamHandler] Invalid Blend Handler type: %s", type.c_str());
    return nullptr;
}

}  // namespace zubo::world
