/*
 * Blends a stack of layers into one pose in two passes. EvaluateLayer first walks from the top
 * layer down, giving each override its claim on every bone and passing the remaining budget on. It
 * then composes upwards: EvaluateBase fills the output, and ApplyOverride and EvaluateAdditive
 * work on what lies below them. The member coverage carries the share of each bone filled so far
 * between these steps, so EvaluatePose must reset it and set bones before the walk begins.
 */
#include "engine/world/anim/layer_node.h"

#include <algorithm>
#include <vector>

#include "engine/world/anim/anim_blend_handlers.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/source_node.h"

namespace zubo::world {
namespace {

// A remainder this small counts as rounding, not as budget worth evaluating another layer for.
constexpr float kMinBudget = 1e-5f;

float BudgetOf(const float* budget, size_t bone) { return budget != nullptr ? budget[bone] : 1.0f; }

// What the layer's pose claims of a bone within the budget.
float Claim(const BlendNodeChildState& layer, const AnimationPose& pose, const float* budget, size_t bone) {
    // The budget caps the claim: mask 0.5, layer weight 0.8 and pose weight 1 ask for 0.4, but get
    // 0.3 if the layers above left only 0.3.
    return std::min(layer.boneWeights[bone] * layer.currentWeight * pose.weights[bone], BudgetOf(budget, bone));
}

}  // namespace

LayerNodeChildState::LayerNodeChildState(BlendNode* parent, IAnimationNode* child)
    : BlendNodeChildState(parent, child, LayerNodeChildStateType()) {}

bool LayerNodeChildState::SetBlendingMode(int32_t mode) {
    if (mode != kOverride && mode != kAdditive) {
        return false;
    }
    blendingMode = mode;
    return true;
}

const AnimationPose& LayerNodeChildState::ReferencePose() {
    const bool fresh = referencePose == nullptr;
    if (fresh) {
        referencePose = std::make_unique<AnimationPose>();
    }
    // Both phases start at 0, so comparing them would miss the very first sampling; fresh covers
    // that case.
    if (fresh || additiveBasePhase != cachedBasePhase || dynamic_cast<SourceNode*>(childNode) == nullptr) {
        referencePose->empty = false;
        childNode->EvaluatePose(*referencePose, &additiveBasePhase);
        cachedBasePhase = additiveBasePhase;
    }
    return *referencePose;
}

LayerNode::LayerNode(Animator* owner) : BlendNode(owner, LayerNodeType()) {}

BlendNodeChildState* LayerNode::NewSlot(IAnimationNode* node) { return new LayerNodeChildState(this, node); }

BlendNodeChildState* LayerNode::AddChild(IAnimationNode* node) { return AttachNewSlot(node); }

void LayerNode::BindParameter(const std::string& name) {
    Animator* owner = GetAnimator();
    if (owner == nullptr || handler == nullptr) {
        return;
    }
    if (BaseParameter* parameter = owner->FindOrCreateAnonymousParameter(name)) {
        handler->AddParameter(parameter);
    }
}

void LayerNode::EvaluatePose(AnimationPose& out, const float* phaseOverride) {
    const Animator* owner = GetAnimator();
    bones = owner != nullptr ? std::min<size_t>(owner->BoneLimit(), kMaxAnimBones) : kMaxAnimBones;
    coverage.fill(0.0f);
    if (children.empty()) {
        out.Clear();
        return;
    }
    EvaluateLayer(children.size() - 1, nullptr, out, phaseOverride);
    bool covered = false;
    for (size_t b = 0; b < kMaxAnimBones; ++b) {
        // The blend shares end here: a bone leaves this node with weight 1 or 0, and bones past
        // the animator's limit get 0.
        out.weights[b] = b < bones && coverage[b] > 0.0f ? 1.0f : 0.0f;
        covered = covered || out.weights[b] > 0.0f;
    }
    if (!covered) {
        out.Clear();
        return;
    }
    out.empty = false;
    ApplyNodeRotation(out);
}

// The budget pointers kept in above refer to lowerBudget arrays inside the layers themselves, so
// they stay valid for the second pass. Each contributing override also keeps its pooled scratch
// pose until then.
void LayerNode::EvaluateLayer(size_t index, const float* budget, AnimationPose& out, const float* phaseOverride) {
    // Down the layers in a loop, not a call per layer: a script may stack any number of them.
    AnimationPosePool& pool = AnimationPosePool::ForThisThread();
    std::vector<PendingLayer> above;
    while (index > 0) {
        auto& layer = static_cast<LayerNodeChildState&>(*children[index]);
        if (layer.blendingMode == LayerNodeChildState::kAdditive) {
            // An additive layer takes nothing from the budget, so the layer below sees the same
            // one. Its child is evaluated in the second pass, once there is a pose to add to.
            above.push_back({&layer, budget, nullptr});
            --index;
            continue;
        }
        AnimationPose* scratch = nullptr;
        if (layer.currentWeight > 0.0f) {
            scratch = pool.Take();
            scratch->empty = false;
            layer.childNode->EvaluatePose(*scratch, phaseOverride);
            if (scratch->empty) {
                pool.Give(scratch);
                scratch = nullptr;
            }
        }
        above.push_back({&layer, budget, scratch});
        bool left = scratch == nullptr;
        for (size_t b = 0; b < bones; ++b) {
            // With weights 0.6 on top and 0.5 below it, the top layer leaves 0.4. The next one
            // claims all of that and leaves 0, so the walk stops before the base.
            layer.lowerBudget[b] =
                BudgetOf(budget, b) - (scratch != nullptr ? Claim(layer, *scratch, budget, b) : 0.0f);
            left = left || layer.lowerBudget[b] > kMinBudget;
        }
        if (!left) {
            break;
        }
        budget = layer.lowerBudget.data();
        --index;
    }
    // After an early stop index is still above 0 and the base is not evaluated.
    if (index == 0) {
        EvaluateBase(budget, out, phaseOverride);
    }
    // Reverse order composes from the lowest pending layer up, since each one blends over the
    // result of those beneath it.
    for (auto pending = above.rbegin(); pending != above.rend(); ++pending) {
        if (pending->layer->blendingMode == LayerNodeChildState::kAdditive) {
            EvaluateAdditive(*pending->layer, pending->budget, out, phaseOverride);
        } else {
            ApplyOverride(*pending->layer, pending->budget, pending->scratch, out);
            if (pending->scratch != nullptr) {
                pool.Give(pending->scratch);
            }
        }
    }
}

void LayerNode::EvaluateBase(const float* budget, AnimationPose& out, const float* phaseOverride) {
    auto& layer = static_cast<LayerNodeChildState&>(*children[0]);
    if (!(layer.currentWeight > 0.0f)) {
        return;
    }
    out.empty = false;
    layer.childNode->EvaluatePose(out, phaseOverride);
    for (size_t b = 0; b < bones; ++b) {
        // The base's weight and mask act only as switches. A base at weight 0.3 still fills the
        // whole remaining budget, as nothing lies below it to share with.
        coverage[b] = out.weights[b] > 0.0f && layer.boneWeights[b] > 0.0f ? BudgetOf(budget, b) : 0.0f;
    }
}

void LayerNode::EvaluateAdditive(LayerNodeChildState& layer, const float* budget, AnimationPose& out,
                                 const float* phaseOverride) {
    if (!(layer.currentWeight > 0.0f)) {
        return;
    }
    ScratchPose scratch(AnimationPosePool::ForThisThread());
    scratch->empty = false;
    layer.childNode->EvaluatePose(*scratch, phaseOverride);
    if (scratch->empty) {
        return;
    }
    const AnimationPose& reference = layer.ReferencePose();
    for (size_t b = 0; b < bones; ++b) {
        const float w = Claim(layer, *scratch, budget, b);
        if (w > 0.0f && coverage[b] > 0.0f) {
            math3d::TransInfo offset = scratch->bones[b];
            // Taking the reference out of a copy of the sampled bone leaves only the motion
            // relative to the base phase.
            math3d::TransInfoAdd(offset, reference.bones[b], -1.0f, true);
            // Overrides above will later scale this bone down, so the offset is scaled up first.
            // Under an override of weight 0.5, an additive weight of 0.25 over coverage 0.5 adds
            // half the offset, and the later blend halves it to 0.25. Bones without coverage have
            // no pose to add to.
            math3d::TransInfoAdd(out.bones[b], offset, w / coverage[b], false);
        }
    }
}

void LayerNode::ApplyOverride(LayerNodeChildState& layer, const float* budget, const AnimationPose* scratch,
                              AnimationPose& out) {
    for (size_t b = 0; b < bones; ++b) {
        const float whole = BudgetOf(budget, b);
        const float w = scratch != nullptr ? Claim(layer, *scratch, budget, b) : 0.0f;
        if (!(w > 0.0f)) {
            if (coverage[b] > 0.0f) {
                // The layer claimed nothing here, so what lies below stands for its whole budget.
                coverage[b] = whole;
            }
            continue;
        }
        // A bone nothing below set takes the layer's record as it is.
        if (coverage[b] == 0.0f) {
            out.bones[b] = scratch->bones[b];
        } else {
            // A positive claim never exceeds whole, so the divisor is positive. Take a base under
            // overrides of weight 0.25 and 0.5: the lower one blends by 0.25 / 0.5, the upper by
            // 0.5 / 1, and the final shares are 0.25, 0.25 and 0.5.
            out.bones[b].Lerp(scratch->bones[b], w / whole);
        }
        coverage[b] = whole;
    }
}

}  // namespace zubo::world
