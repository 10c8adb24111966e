#pragma once

namespace zubo::world {

class MeshRenderer;
class MeshSegment;

// The renderer's side of one mesh segment of a model. A shared segment draws from the layout that every
// model of the same vertex data uses; a private one from its own.
class MeshRenderSegment {
public:
    MeshRenderSegment(MeshRenderer& renderer, MeshSegment& segment, bool shared)
        : renderer(renderer), segment(segment), shared(shared) {}
    MeshRenderSegment(const MeshRenderSegment&) = delete;
    MeshRenderSegment& operator=(const MeshRenderSegment&) = delete;

    MeshRenderer& GetRenderer() const { return renderer; }
    MeshSegment& GetSegment() const { return segment; }
    bool IsShared() const { return shared; }

private:
    MeshRenderer& renderer;
    MeshSegment& segment;
    bool shared;
};

}  // namespace zubo::world
