#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::fx {

class Annotation;
class IApplied;
class States;
struct Param;

// A node of an effect tree (effect, technique, pass): name, annotation, state blocks, sampler
// bindings and children. Parents own their children; a child only points back.
class BaseEffect {
public:
    explicit BaseEffect(IApplied* device);
    virtual ~BaseEffect();
    BaseEffect(const BaseEffect&) = delete;
    BaseEffect& operator=(const BaseEffect&) = delete;

    virtual void SetAnnotation(std::shared_ptr<Annotation> annotation);
    // A new child bound to the same device, not yet added; null where nodes have no children.
    virtual std::shared_ptr<BaseEffect> CreateChild() = 0;
    virtual uint32_t GetMemSize() const;

    // Refused, with a message, when the child already has a parent.
    bool AddChild(std::shared_ptr<BaseEffect> child);
    // 1-based; 0 when absent.
    uint32_t FindChild(const std::string& name) const;
    // Null for 0 and past the end.
    BaseEffect* GetChild(uint32_t index) const;
    uint32_t GetChildCount() const { return static_cast<uint32_t>(children.size()); }
    BaseEffect* GetParent() const { return parent; }
    IApplied* GetDevice() const { return device; }

    const std::string& GetName() const { return name; }
    void SetName(std::string text) { name = std::move(text); }
    const std::shared_ptr<Annotation>& GetAnnotation() const { return annotation; }
    // 1-based; 0 when absent or without annotation.
    uint32_t FindAnnotation(const std::string& entryName) const;
    // Null for 0, past the end or without annotation.
    Param* GetAnnotationEntry(uint32_t index) const;

    // A zero mask leaves the node without a render block.
    void SetRenderStates(uint32_t maskLow, uint32_t maskHigh, const uint32_t* values);
    void ResetRenderStates(uint32_t maskLow, uint32_t maskHigh);
    const States* GetRenderStates() const { return renderStates.get(); }
    // The entry becomes the device's default sampler block with the given states over it.
    void SetSamplerStates(uint32_t sampler, uint32_t maskLow, uint32_t maskHigh, const uint32_t* values);
    void ResetSamplerStates(uint32_t sampler);
    // Null for an empty or missing entry.
    const States* GetSamplerStates(uint32_t sampler) const;
    uint32_t GetSamplerStatesCount() const { return static_cast<uint32_t>(samplerStates.size()); }

    // Through this node and every descendant; true when any block held the state.
    bool SetRenderState(unsigned state, uint32_t value);
    bool SetSamplerState(uint32_t sampler, unsigned state, uint32_t value);
    // Parameter index of the texture bound to the sampler, 0 for none; here and in every descendant.
    void SetSamplerBinding(uint32_t sampler, uint32_t paramIndex);
    const std::vector<uint32_t>& GetSamplerBindings() const { return samplerBindings; }

protected:
    const std::vector<std::shared_ptr<BaseEffect>>& GetChildren() const { return children; }

private:
    std::unique_ptr<States>& SamplerEntry(uint32_t sampler);

    std::unique_ptr<States> renderStates;
    std::vector<std::unique_ptr<States>> samplerStates;
    std::string name;
    std::shared_ptr<Annotation> annotation;
    std::vector<std::shared_ptr<BaseEffect>> children;
    std::vector<uint32_t> samplerBindings;
    BaseEffect* parent = nullptr;
    IApplied* device;
};

}  // namespace zubo::fx
