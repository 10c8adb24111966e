#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/director.h"

namespace mirel2d::hal {
class BufferSlots;
class IndexBuffer;
class VertexBuffer;
}  // namespace mirel2d::hal

namespace mirel2d {

class GLProgram;
class Grabber;
class Node;
class Texture2D;

// One vertex of a grid's mesh as the device draws it: position, then texture coordinates.
struct GridVertex {
    float x, y, z, u, v;
};

// A subtree drawn into a texture (the grab) and the texture drawn again as a mesh of
// gridSize tiles (the blit), which the grid actions move. The plain grid draws nothing.
class GridBase : public Ref {
public:
    static GridBase* create(const Size& gridSize, Texture2D* texture, bool flipped);
    static GridBase* create(const Size& gridSize, const Size& size);
    ~GridBase() override;

    // A zero rect covers the texture's content size; false when the grid size has more
    // vertices than 16-bit indices reach or the grabber cannot be made (the other steps done).
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped);
    // A grab texture of the size in pixels, the window's below one pixel.
    bool initWithSize(const Size& gridSize, const Size& size);
    // A grab texture of the rect scaled from design to frame size.
    bool initWithSize(const Size& gridSize, const Rect& rect);

    bool isActive() const { return active; }
    // Off re-applies the director's projection.
    void setActive(bool value);
    int32_t getReuseGrid() const { return reuseGrid; }
    void setReuseGrid(int32_t value) { reuseGrid = value; }
    const Size& getGridSize() const { return gridSize; }
    void setGridSize(const Size& value) { gridSize = value; }
    const Vec2& getStep() const { return step; }
    void setStep(const Vec2& value) { step = value; }
    bool isTextureFlipped() const { return textureFlipped; }
    // Rebuilds the mesh only when it changes.
    void setTextureFlipped(bool value);
    const Rect& getGridRect() const { return gridRect; }
    Texture2D* getTexture() const { return texture; }

    // The grab: the projection turned to the grid's area and the drawing sent into the texture.
    void beforeDraw(bool grab);
    // The grab ended and the mesh drawn with the texture.
    void afterDraw(Node* target, bool grab);
    void set2DProjection();

    virtual void beforeBlit() {}
    virtual void afterBlit() {}
    virtual void blit() {}
    virtual void reuse() {}
    virtual void calculateVertexPoints() {}

protected:
    GridBase() = default;
    // Whether a grid of the size can index its vertices with 16 bits.
    virtual bool fitsIndices(int64_t columns, int64_t rows) const;
    int32_t columns() const { return static_cast<int32_t>(gridSize.width); }
    int32_t rows() const { return static_cast<int32_t>(gridSize.height); }
    // Uploads the records and indices and draws them as triangles with the grid's program, depth
    // tested, culled by the mode unless it is 0; states and projection as they were afterwards.
    void drawMesh(const std::vector<GridVertex>& records, const std::vector<uint16_t>& meshIndices, uint32_t cullMode);
    // Device buffers over the records and indices, in a slot set of the mesh layout.
    void makeBuffers(const std::vector<GridVertex>& records, const std::vector<uint16_t>& meshIndices);

    bool active = false;
    int32_t reuseGrid = 0;
    Size gridSize;
    Texture2D* texture = nullptr;
    Vec2 step;
    Grabber* grabber = nullptr;
    bool textureFlipped = false;
    GLProgram* shaderProgram = nullptr;
    Director::Projection directorProjection = Director::Projection::_3D;
    std::shared_ptr<hal::VertexBuffer> vertexBuffer;
    std::shared_ptr<hal::IndexBuffer> indexBuffer;
    std::shared_ptr<hal::BufferSlots> bufferSlots;
    Rect gridRect;
};

}  // namespace mirel2d
