/*
 * Captures a node's drawing in a texture and draws that texture back through a mesh supplied by
 * the derived grid. Initialisation sets up the texture, grabber, tile step and shader, then has
 * the derived class build its vertices. For a frame, beforeDraw switches to a flat projection and
 * starts the grab, the node draws, and afterDraw ends the grab, restores the projection and blits.
 * Both calls need the same grab flag, because the saved projection passes between them.
 */
#include "engine/mirel2d/mirel/nodes/grid_base.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/grabber.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/render_state_cache.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {

namespace {

using Stack = Director::MATRIX_STACK_TYPE;

// The depth and stencil flags the grab target is made with.
constexpr uint32_t kGrabDepthFlags = 22;
constexpr int32_t kRgba8888 = 2;
constexpr uint32_t kDepthCompare = 3;

}  // namespace

GridBase* GridBase::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return autoreleasedIfInitialised(new (std::nothrow) GridBase(),
                                     [&](GridBase* grid) { return grid->initWithSize(gridSize, texture, flipped); });
}

GridBase* GridBase::create(const Size& gridSize, const Size& size) {
    return autoreleasedIfInitialised(new (std::nothrow) GridBase(),
                                     [&](GridBase* grid) { return grid->initWithSize(gridSize, size); });
}

GridBase::~GridBase() {
    logWithLevel(20, "deallocing GridBase: %p", static_cast<void*>(this));
    if (texture != nullptr) {
        texture->release();
    }
    if (grabber != nullptr) {
        grabber->release();
    }
}

// The base sets no limit of its own; grids with 16-bit indices override this to refuse sizes they
// cannot address.
bool GridBase::fitsIndices(int64_t, int64_t) const { return true; }

bool GridBase::initWithSize(const Size& size, Texture2D* grabTexture, bool flipped, const Rect& rect) {
    const int64_t across = static_cast<int64_t>(size.width);
    const int64_t up = static_cast<int64_t>(size.height);
    // The cap of 1 << 20 per axis keeps the products in fitsIndices near 2^42 at most, far inside
    // int64_t. A refused grid returns before any member is changed.
    if (grabTexture == nullptr || !(size.width >= 0.0f) || !(size.height >= 0.0f) || across > (1 << 20) ||
        up > (1 << 20) || !fitsIndices(across, up)) {
        logWithLevel(0, "mirel2d: Grid: a grid of %g x %g is refused", static_cast<double>(size.width),
                     static_cast<double>(size.height));
        return false;
    }
    reuseGrid = 0;
    active = false;
    gridSize = size;
    // Retained before the old texture is released, so initialising again with the same texture
    // cannot destroy it in between.
    grabTexture->retain();
    if (texture != nullptr) {
        texture->release();
    }
    texture = grabTexture;
    textureFlipped = flipped;
    // An all-zero rectangle means the whole texture, placed at the origin.
    gridRect = rect.equals(Rect::ZERO) ? Rect(Vec2(0, 0), texture->getContentSize()) : rect;
    // Size of one tile: a 480 x 320 rectangle in a 16 x 10 grid gives steps of 30 x 32.
    step = Vec2(gridRect.size.width / gridSize.width, gridRect.size.height / gridSize.height);
    if (grabber != nullptr) {
        grabber->release();
    }
    grabber = new (std::nothrow) Grabber();
    if (grabber != nullptr) {
        grabber->grab(texture, kGrabDepthFlags);
    }
    shaderProgram = GLProgramCache::getInstance()->getGLProgram("ShaderPositionTexture");
    // Has to come after texture, flip flag, rectangle and step are set, since the derived grids
    // compute their vertices from all four.
    calculateVertexPoints();
    return grabber != nullptr;
}

bool GridBase::initWithSize(const Size& size, Texture2D* grabTexture, bool flipped) {
    return initWithSize(size, grabTexture, flipped, Rect::ZERO);
}

namespace {

// A device texture of the pixels wrapped in a toolkit texture, handed to the initialiser.
template <class Init>
bool withGrabTexture(int32_t width, int32_t height, Init init) {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    std::shared_ptr<hal::Texture2D> made = device->createRenderTexture(width, height, kRgba8888, 0);
    auto* wrapped = new (std::nothrow) Texture2D();
    // The wrapper may exist even though the device texture failed, so it is released on this path
    // too.
    if (!made || wrapped == nullptr || !wrapped->initWithHalTexture(made)) {
        if (wrapped != nullptr) {
            wrapped->release();
        }
        return false;
    }
    const bool done = init(wrapped);
    // Gives up the local reference; a grid that accepted the texture has retained its own, and
    // after a refusal the texture is freed here.
    wrapped->release();
    return done;
}

}  // namespace

bool GridBase::initWithSize(const Size& size, const Size& pixels) {
    int32_t width = static_cast<int32_t>(pixels.width);
    int32_t height = static_cast<int32_t>(pixels.height);
    // If either side is below one pixel both are replaced by the window's, so 0 x 200 also gives a
    // window-sized texture.
    if (!(pixels.width >= 1.0f) || !(pixels.height >= 1.0f)) {
        const Size window = Director::getInstance()->getWinSizeInPixels();
        width = static_cast<int32_t>(window.width);
        height = static_cast<int32_t>(window.height);
    }
    return withGrabTexture(width, height, [&](Texture2D* made) { return initWithSize(size, made, false, Rect::ZERO); });
}

bool GridBase::initWithSize(const Size& size, const Rect& rect) {
    GLView* view = Director::getInstance()->getOpenGLView();
    float widthRatio = 1.0f;
    float heightRatio = 1.0f;
    if (view != nullptr && view->getDesignResolutionSize().width > 0 && view->getDesignResolutionSize().height > 0) {
        // The rectangle is in design points and the texture needs frame pixels: a 1920 wide frame
        // over a 960 wide design makes a 300 point rectangle 600 pixels wide. Without a usable
        // view the ratio stays 1.
        widthRatio = view->getFrameSize().width / view->getDesignResolutionSize().width;
        heightRatio = view->getFrameSize().height / view->getDesignResolutionSize().height;
    }
    return withGrabTexture(static_cast<int32_t>(rect.size.width * widthRatio),
                           static_cast<int32_t>(rect.size.height * heightRatio),
                           [&](Texture2D* made) { return initWithSize(size, made, false, rect); });
}

void GridBase::setActive(bool value) {
    active = value;
    if (!value) {
        // Setting the current projection again makes the director rebuild its matrices after the
        // grid has changed them.
        Director::getInstance()->setProjection(Director::getInstance()->getProjection());
    }
}

void GridBase::setTextureFlipped(bool value) {
    if (textureFlipped != value) {
        textureFlipped = value;
        // The whole mesh is laid out afresh, so any deformation and the stored originals are lost,
        // and the device buffers are created again.
        calculateVertexPoints();
    }
}

// Maps the grid's rectangle onto the whole render target, so the grabbed picture fills the
// texture. The matrices are reset first because multiplyMatrix combines with what is already on
// the stack.
void GridBase::set2DProjection() {
    Director::getInstance()->loadIdentityMatrix(Stack::PROJECTION);
    Mat4 orthographic;
    Mat4::createOrthographicOffCenter(gridRect.origin.x, gridRect.origin.x + gridRect.size.width, gridRect.origin.y,
                                      gridRect.origin.y + gridRect.size.height, -1.0f, 1.0f, &orthographic);
    Director::getInstance()->multiplyMatrix(Stack::PROJECTION, orthographic);
    Director::getInstance()->loadIdentityMatrix(Stack::MODELVIEW);
    renderstate::setProjectionMatrixDirty();
}

void GridBase::beforeDraw(bool grab) {
    if (!grab) {
        return;
    }
    // Must be read before set2DProjection overwrites the matrices, as afterDraw uses it to put
    // them back.
    directorProjection = Director::getInstance()->getProjection();
    set2DProjection();
    grabber->beforeRender(texture);
}

void GridBase::afterDraw(Node*, bool grab) {
    if (grab) {
        // The grab is closed before the texture is bound for reading, so the blit does not sample
        // the target it is drawing to.
        grabber->afterRender(texture);
        Director::getInstance()->setProjection(directorProjection);
    }
    if (texture->getHalTexture()) {
        texture->getHalTexture()->bind(0);
    }
    beforeBlit();
    blit();
    afterBlit();
}

// Creates buffers sized for the given mesh, which drawMesh refills later. Without a device the
// members are left as they are, and drawMesh likewise returns early.
void GridBase::makeBuffers(const std::vector<GridVertex>& records, const std::vector<uint16_t>& meshIndices) {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr) {
        return;
    }
    vertexBuffer =
        device->createVertexBuffer(records.data(), static_cast<uint32_t>(records.size() * sizeof(GridVertex)));
    indexBuffer =
        device->createIndexBuffer(meshIndices.data(), static_cast<uint32_t>(meshIndices.size() * sizeof(uint16_t)));
    bufferSlots = device->createBufferSlots(hal::kVertexLayoutPosition3Texture);
    if (bufferSlots) {
        // Position and texture coordinates sit together in GridVertex, so each slot reads from the
        // same buffer.
        for (int32_t slot = 0; slot < bufferSlots->getSlotCount(); ++slot) {
            bufferSlots->setBuffer(slot, vertexBuffer);
        }
    }
}

void GridBase::drawMesh(const std::vector<GridVertex>& records, const std::vector<uint16_t>& meshIndices,
                        uint32_t cullMode) {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr || shaderProgram == nullptr || !vertexBuffer || !indexBuffer || !bufferSlots ||
        meshIndices.empty()) {
        return;
    }
    const Director::Projection saved = Director::getInstance()->getProjection();
    // Switched before the uniforms are set, so the shader receives the 3D matrices and vertices
    // moved in z show perspective.
    Director::getInstance()->setProjection(Director::Projection::_3D);
    shaderProgram->use();
    shaderProgram->setUniformsForBuiltins(Director::getInstance()->getMatrix(Stack::MODELVIEW));
    std::shared_ptr<hal::RenderStates> states = device->getRenderStates();
    if (cullMode != 0) {
        hal::RasterStateDesc raster = states->getRasterState();
        raster.cullMode = cullMode;
        raster.frontFaceClockwise = false;
        states->setRasterState(&raster);
    }
    hal::DepthStateDesc depth = states->getDepthState();
    // A bent mesh can overlap itself, and the depth test sorts out which part is in front.
    depth.depthTestEnabled = true;
    depth.depthWriteEnabled = true;
    depth.compareFunction = kDepthCompare;
    states->setDepthState(&depth);
    // Positions may have changed since the last frame, so the data is uploaded on each draw. It
    // starts at offset 0 and must not outgrow the buffers made by makeBuffers.
    vertexBuffer->updateData(records.data(), static_cast<uint32_t>(records.size() * sizeof(GridVertex)), 0);
    indexBuffer->updateData(meshIndices.data(), static_cast<uint32_t>(meshIndices.size() * sizeof(uint16_t)), 0);
    // The last argument counts triangles, not indices: one tile's six indices count as 2.
    device->drawElements(hal::PrimitiveType::kTriangles, bufferSlots, indexBuffer, 0,
                         static_cast<int32_t>(meshIndices.size() / 3));
    // Culling and depth are set to fixed off values rather than to what they were before, so code
    // that needs either must enable it again after a blit.
    if (cullMode != 0) {
        hal::RasterStateDesc raster = states->getRasterState();
        raster.cullMode = 0;
        raster.frontFaceClockwise = false;
        states->setRasterState(&raster);
    }
    depth.depthTestEnabled = false;
    depth.depthWriteEnabled = false;
    depth.compareFunction = kDepthCompare;
    states->setDepthState(&depth);
    Director::getInstance()->setProjection(saved);
}

}  // namespace mirel2d
