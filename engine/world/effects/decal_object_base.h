#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/space/i_decal_object.h"
#include "engine/world/space/space_object.h"

namespace zubo::render {
class IPrimitives;
}

namespace zubo::world {

// What both decal kinds share: the unit cube of their node, the decal flag, a counted effect, and the
// debug box (the node's world box in lines, made on first use). Main thread.
class DecalObjectBase : public VisibleObject<IDecalObject> {
public:
    const char* GetTypeName() const override { return "Decal"; }
    int32_t GetType() const override { return kDecalObject; }
    // Decals blend over what lies beneath them.
    bool IsTransparent() const override { return true; }
    // Leaves the decal factory's set.
    void Release() override;
    // The node's bounds become the unit cube.
    void SetSpaceNode(ISpaceNode* node) override;
    void NotifyMoved() override { RefreshDebugBox(); }

    bool IsStale() const override { return stale; }
    bool GetVertices(uint8_t* vertices, uint32_t capacity, uint32_t* count) const override;
    void SetVertices(const uint8_t* vertices, uint32_t count) override;
    void SetDecalFlag(bool on) override {
        decalFlag = on;
        stale = true;
    }
    bool GetDecalFlag() const override { return decalFlag; }
    void SetEffect(render::ITechnique* effect) override;
    void SetEffectFile(const char* path) override;
    render::ITechnique* GetEffect() override { return effect; }
    void SetDebugDraw(bool on) override;
    bool IsDebugDraw() const override { return debugBox != nullptr && debugShown; }

protected:
    ~DecalObjectBase() override;
    // The box's lines again from the node's world box, while it is shown.
    void RefreshDebugBox();
    void DrawDebugBox();
    void MarkStale() { stale = true; }

private:
    // 24-byte decal vertices.
    std::vector<uint8_t> vertexCache;
    bool stale = true;
    bool decalFlag = true;
    bool debugShown = false;
    render::ITechnique* effect = nullptr;
    render::IPrimitives* debugBox = nullptr;
};

}  // namespace zubo::world
