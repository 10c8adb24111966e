#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/interface/i_render_operation.h"

namespace zubo::render {

class D3DDevice;
class ISceneContext;
class RenderTarget;

// Entry kinds with a built-in step.
inline constexpr uint32_t kSceneStepKind = 1;
inline constexpr uint32_t kPlainStepKind = 3;
inline constexpr uint32_t kUIStepKind = 16;
inline constexpr uint32_t kCustomStepKind = 18;

// The queues every scene step draws last: the overlay, then the top.
inline constexpr uint32_t kStepOverlayQueue = 0x80;
inline constexpr uint32_t kStepTopQueue = 0x90;

// One pass of the frame: applies its render operations, then draws its scene context's queues
// into its target.
class RenderStep {
public:
    virtual ~RenderStep() = default;
    virtual void AfterPostProcess() {}
    // The owner clears depth before the overlay queue.
    virtual void Render(D3DDevice& owner);
    virtual void PrepareFrame() {}

    ISceneContext* sceneContext = nullptr;
    RenderTarget* target = nullptr;
    RenderOperationList* operations = nullptr;

protected:
    // Applies the operations in order and hands them back to the pool.
    void ApplyOperations();
};

// A step a script supplies.
class ICustomStep {
public:
    virtual ~ICustomStep() = default;
    virtual void Render() = 0;
};

class CustomStep : public RenderStep {
public:
    void Render(D3DDevice& owner) override;
    std::shared_ptr<ICustomStep> custom;
};

}  // namespace zubo::render
