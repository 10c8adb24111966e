#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::world {

class BaseParameter;
class BlendNode;
class BlendNodeChildState;
class SourceNode;

// Turns parameter values into what a node uses. A handler is told by its parameters of each
// change while its owner is active; it holds one reference to each parameter it reads and leaves
// their listener lists when it goes. Runs on the animator's thread.
class AnimationBaseHandler {
public:
    AnimationBaseHandler() = default;
    virtual ~AnimationBaseHandler();
    AnimationBaseHandler(const AnimationBaseHandler&) = delete;
    AnimationBaseHandler& operator=(const AnimationBaseHandler&) = delete;

    // Binds the parameter under the next index.
    virtual void AddParameter(BaseParameter* parameter);
    virtual bool IsOwnerActive() { return true; }
    virtual void OnParameterChanged(uint32_t index) { Update(); }
    virtual void Update() = 0;
    virtual bool IsValid() = 0;

    const std::vector<BaseParameter*>& GetParameters() const { return parameters; }

protected:
    uint8_t nextIndex = 0;
    std::vector<BaseParameter*> parameters;
};

// Sets the target weights of a blend node's slots.
class BaseBlendHandler : public AnimationBaseHandler {
public:
    explicit BaseBlendHandler(BlendNode* owner) : owner(owner) {}
    bool IsOwnerActive() override;
    // Run when the node is initialised.
    virtual void Prepare() {}

protected:
    // The slot's first positions, 0 for those it lacks.
    static float Position(const BlendNodeChildState& slot, size_t index);
    float FloatValue(size_t parameter) const;

    BlendNode* owner;
};

class Simple1DBlendHandler final : public BaseBlendHandler {
public:
    using BaseBlendHandler::BaseBlendHandler;
    void Prepare() override;
    void Update() override;
    bool IsValid() override;
};

class Base2DBlendHandler : public BaseBlendHandler {
public:
    using BaseBlendHandler::BaseBlendHandler;
    bool IsValid() override { return parameters.size() == 2; }
};

class SimpleDirectional2DBlendHandler final : public Base2DBlendHandler {
public:
    using Base2DBlendHandler::Base2DBlendHandler;
    void Prepare() override;
    void Update() override;

private:
    BlendNodeChildState* centre = nullptr;
    std::vector<BlendNodeChildState*> rim;
};

// Accepted names that weigh nothing.
class FreeformDirectional2DBlendHandler final : public Base2DBlendHandler {
public:
    using Base2DBlendHandler::Base2DBlendHandler;
    void Update() override {}
};

class FreeformCartesian2DBlendHandler final : public Base2DBlendHandler {
public:
    using Base2DBlendHandler::Base2DBlendHandler;
    void Update() override {}
};

// Drives one slot's target by one parameter's value.
class DirectChildHandler final : public BaseBlendHandler {
public:
    DirectChildHandler(BlendNode* owner, BlendNodeChildState* slot) : BaseBlendHandler(owner), slot(slot) {}
    void Update() override;
    bool IsValid() override { return true; }

private:
    BlendNodeChildState* slot;
};

// Each bound parameter drives the slot of its number.
class DirectBlendHandler final : public BaseBlendHandler {
public:
    using BaseBlendHandler::BaseBlendHandler;
    void AddParameter(BaseParameter* parameter) override;
    void Update() override;
    bool IsValid() override { return true; }

private:
    std::vector<std::unique_ptr<DirectChildHandler>> childHandlers;
};

// Full weight to the slots at the integer parameter's value; without one, to a random slot.
class SelectBlendHandler : public BaseBlendHandler {
public:
    using BaseBlendHandler::BaseBlendHandler;
    void Update() override;
    bool IsValid() override { return parameters.size() <= 1; }

protected:
    void SelectAtRandom();
};

class RandomBlendHandler final : public SelectBlendHandler {
public:
    using SelectBlendHandler::SelectBlendHandler;
    void Update() override { SelectAtRandom(); }
};

// Maps a source node's bound parameters to its clock: desired duration, time scale, yaw, phase.
class SourceHandler final : public AnimationBaseHandler {
public:
    explicit SourceHandler(SourceNode* owner) : owner(owner) {}
    void OnParameterChanged(uint32_t index) override;
    void Update() override {}
    bool IsValid() override { return true; }

private:
    SourceNode* owner;
};

// Null, logged, for an unknown type.
std::unique_ptr<BaseBlendHandler> CreateBlendHandler(const std::string& type, BlendNode* owner);

// Single-precision helpers of the handlers.
float InverseLerp(float a, float b, float v);
float Lerp(float a, float b, float t);

}  // namespace zubo::world
