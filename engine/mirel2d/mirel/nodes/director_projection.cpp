/*
 * Keeps the matrix stacks, derives the projection from the view's frame and scale, and converts
 * points between the window and the world. setOpenGLView copies the view's design size into
 * winSize and then, through setGLDefaultValues, reaches setProjection, which rewrites the top of
 * the projection stack and announces the change. convertToGL and convertToUI use whatever lies on
 * top of the projection and model-view stacks when they are called, so their results change with
 * those stacks. While no view is attached, the frame size falls back to winSize and the scales to
 * 1.
 */
#include <cmath>
#include <memory>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/math/vec4.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/configuration.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/render_state_cache.h"

// The director's geometry: the three matrix stacks, the projection over the window and the
// conversions between window points and the toolkit's coordinates.
namespace mirel2d {

namespace {

// Used both for the eye distance and in uiFieldOfView, and the two must agree: with the eye at
// height / 1.1566 and a half-angle of atan(1.1566 / 2), the plane z = 0 shows exactly one design
// height.
constexpr float kProjectionEyeDivisor = 1.1566f;
constexpr float kProjectionDepth = 1024.0f;
constexpr float kProjectionNear = 10.0f;
constexpr uint32_t kBlendOne = 2;
constexpr uint32_t kBlendOneMinusSourceAlpha = 6;
constexpr uint32_t kDepthCompareDefault = 3;
constexpr uint32_t kRasterFillSolid = 2;

}  // namespace

// A value outside the three cases yields null, and the methods that change a stack then do
// nothing.
std::vector<Mat4>* Director::stackOf(MATRIX_STACK_TYPE type) {
    switch (type) {
        case MATRIX_STACK_TYPE::MODELVIEW:
            return &modelViewStack;
        case MATRIX_STACK_TYPE::PROJECTION:
            return &projectionStack;
        case MATRIX_STACK_TYPE::TEXTURE:
            return &textureStack;
    }
    return nullptr;
}

void Director::pushMatrix(MATRIX_STACK_TYPE type) {
    if (std::vector<Mat4>* stack = stackOf(type)) {
        // back() needs a non-empty stack, which resetMatrixStack sets up and popMatrix preserves.
        // Starting from a copy of the top lets later multiplications build on it and be undone by
        // one pop.
        stack->push_back(stack->back());
    }
}

void Director::popMatrix(MATRIX_STACK_TYPE type) {
    // The bottom matrix stays: an unpaired pop leaves the identity rather than an empty stack.
    if (std::vector<Mat4>* stack = stackOf(type); stack != nullptr && stack->size() > 1) {
        stack->pop_back();
    }
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type) { loadMatrix(type, Mat4::IDENTITY); }

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix) {
    if (std::vector<Mat4>* stack = stackOf(type)) {
        stack->back() = matrix;
    }
}

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix) {
    if (std::vector<Mat4>* stack = stackOf(type)) {
        // The new matrix goes on the right, so it acts on a point before the transforms already
        // accumulated in the top entry.
        stack->back() = stack->back() * matrix;
    }
}

// The reference points into the stack's vector, so copy the matrix if a push, pop or reset may
// follow while it is in use. Types other than projection and texture read the model-view stack.
const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const {
    if (type == MATRIX_STACK_TYPE::PROJECTION) {
        return projectionStack.back();
    }
    if (type == MATRIX_STACK_TYPE::TEXTURE) {
        return textureStack.back();
    }
    return modelViewStack.back();
}

size_t Director::getMatrixStackSize(MATRIX_STACK_TYPE type) const {
    return type == MATRIX_STACK_TYPE::PROJECTION ? projectionStack.size()
           : type == MATRIX_STACK_TYPE::TEXTURE  ? textureStack.size()
                                                 : modelViewStack.size();
}

// Leaves each stack with a single identity, the minimum that back() in the other methods relies
// on.
void Director::resetMatrixStack() {
    modelViewStack.assign(1, Mat4::IDENTITY);
    projectionStack.assign(1, Mat4::IDENTITY);
    textureStack.assign(1, Mat4::IDENTITY);
}

void Director::setViewport() {
    if (view != nullptr) {
        view->setViewPortInPoints(0.0f, 0.0f, winSize.width, winSize.height);
    }
}

// Without a view these helpers give winSize, scales of 1 and a default origin, so the conversions
// below can divide by the scales without testing for a view themselves.
Size Director::frameSize() const { return view != nullptr ? view->getFrameSize() : winSize; }

float Director::frameScaleX() const { return view != nullptr ? view->getScaleX() : 1.0f; }

float Director::frameScaleY() const { return view != nullptr ? view->getScaleY() : 1.0f; }

Vec2 Director::viewportOrigin() const { return view != nullptr ? view->getViewPortRect().origin : Vec2(); }

Size Director::getVisibleSize() const { return view != nullptr ? view->getVisibleSize() : Size(); }

Vec2 Director::getVisibleOrigin() const { return view != nullptr ? view->getVisibleOrigin() : Vec2(); }

void Director::setOpenGLView(GLView* value) {
    if (value == view) {
        return;
    }
    Configuration* configuration = Configuration::getInstance();
    configuration->gatherDeviceInfo();
    logWithLevel(0, "%s", configuration->getInfo().c_str());
    // The new view is retained before the old one is released, so it survives even if the old view
    // held the last other reference to it.
    if (value != nullptr) {
        value->retain();
    }
    if (view != nullptr) {
        view->release();
    }
    view = value;
    // After detaching, winSize keeps its last value, which frameSize then goes on returning.
    if (view == nullptr) {
        return;
    }
    // Must come before setGLDefaultValues, because setProjection sizes the viewport and the
    // matrices from winSize.
    winSize = view->getDesignResolutionSize();
    setGLDefaultValues();
    if (defaultRenderer != nullptr) {
        defaultRenderer->attachView();
    }
    // A renderer set in place of the default one draws from the same view.
    if (renderer != nullptr && renderer != defaultRenderer.get()) {
        renderer->attachView();
    }
    eventDispatcher->setEnabled(true);
}

void Director::setGLDefaultValues() {
    if (hal::Renderer* device = hal::getRenderer(); device != nullptr) {
        std::shared_ptr<hal::RenderStates> states = device->getRenderStates();
        if (states != nullptr) {
            // Premultiplied alpha: the source is added as it is and the destination is scaled by
            // one minus the source alpha.
            hal::BlendStateDesc blend{true, kBlendOne, kBlendOneMinusSourceAlpha, 0};
            states->setBlendState(&blend);
            hal::DepthStateDesc depth{false, false, kDepthCompareDefault};
            states->setDepthState(&depth);
            hal::RasterStateDesc raster{kRasterFillSolid, 0, true, false};
            states->setRasterState(&raster);
            hal::StencilStateDesc stencil{};
            states->setStencilState(&stencil);
        }
    }
    // Runs even when there is no device, so the matrices follow a new winSize in either case.
    setProjection(projection);
}

void Director::setAlphaBlending(bool on) {
    hal::Renderer* device = hal::getRenderer();
    std::shared_ptr<hal::RenderStates> states = device != nullptr ? device->getRenderStates() : nullptr;
    if (states == nullptr) {
        return;
    }
    // Starts from the current state, so switching blending off keeps the factors, and fields not
    // touched here survive both ways.
    hal::BlendStateDesc blend = states->getBlendState();
    blend.enabled = on;
    if (on) {
        blend.sourceFactor = kBlendOne;
        blend.destinationFactor = kBlendOneMinusSourceAlpha;
    }
    states->setBlendState(&blend);
}

// The full vertical angle in degrees: 2 * atan(0.5783) is about 60.08.
float Director::uiFieldOfView() {
    constexpr double kDegreesPerRadian = 57.29577951308232;
    return static_cast<float>(2.0 * std::atan(kProjectionEyeDivisor / 2.0) * kDegreesPerRadian);
}

void Director::setProjection(Projection value) {
    const Size& size = winSize;
    Size frame = frameSize();
    float scale = frameScaleX();
    // The frame measured in design units, with the horizontal scale applied to both axes: a 1920 x
    // 1080 frame at scale 2 gives 960 x 540.
    Size design(frame.width / scale, frame.height / scale);
    setViewport();
    switch (value) {
        case Projection::_2D: {
            loadIdentityMatrix(MATRIX_STACK_TYPE::PROJECTION);
            // Centres the visible rectangle within winSize. With winSize 960 x 640 and design 960
            // x 540 the offset is (0, 50), so y runs from 50 to 590 and 50 units are cut off at
            // the top and at the bottom.
            Vec2 offset((size.width - design.width) / 2.0f, (size.height - design.height) / 2.0f);
            Mat4 orthographic;
            Mat4::createOrthographicOffCenter(offset.x, offset.x + design.width, offset.y, offset.y + design.height,
                                              -kProjectionDepth, kProjectionDepth, &orthographic);
            multiplyMatrix(MATRIX_STACK_TYPE::PROJECTION, orthographic);
            loadIdentityMatrix(MATRIX_STACK_TYPE::MODELVIEW);
            break;
        }
        case Projection::_3D: {
            // For a design height of 640 the eye stands about 553.3 units in front of z = 0, and
            // with winSize also 640 high the far plane lies at about 873.3.
            float eye = design.height / kProjectionEyeDivisor;
            loadIdentityMatrix(MATRIX_STACK_TYPE::PROJECTION);
            Mat4 perspective;
            Mat4::createPerspective(uiFieldOfView(), frame.width / frame.height, kProjectionNear,
                                    eye + size.height / 2.0f, &perspective);
            multiplyMatrix(MATRIX_STACK_TYPE::PROJECTION, perspective);
            Mat4 lookAt;
            Vec3 centre(size.width / 2.0f, size.height / 2.0f, 0.0f);
            Mat4::createLookAt(Vec3(centre.x, centre.y, eye), centre, Vec3(0.0f, 1.0f, 0.0f), &lookAt);
            multiplyMatrix(MATRIX_STACK_TYPE::PROJECTION, lookAt);
            loadIdentityMatrix(MATRIX_STACK_TYPE::MODELVIEW);
            break;
        }
        // The matrices stay as the caller left them, but the mode is still recorded and announced
        // below.
        case Projection::CUSTOM:
            break;
        default:
            logWithLevel(0, "mirel2d: Director: unrecognized projection");
            break;
    }
    // Stored before the event goes out, so a listener that asks the director for its projection
    // sees the new one.
    projection = value;
    renderstate::setProjectionMatrixDirty();
    eventDispatcher->dispatchCustomEvent(EVENT_PROJECTION_CHANGED, this);
}

Mat4 Director::clipTransform() const {
    return getMatrix(MATRIX_STACK_TYPE::PROJECTION) * getMatrix(MATRIX_STACK_TYPE::MODELVIEW);
}

Vec2 Director::convertToGL(const Vec2& windowPoint) const {
    Mat4 toClip = clipTransform();
    Mat4 toWorld = toClip.getInversed();
    // The depth at which the world origin lands after projection. Unprojecting at this depth puts
    // the result on the plane z = 0 when the camera faces that plane squarely.
    float zClip = toClip.m[14] / toClip.m[15];
    Size frame = frameSize();
    Vec2 origin = viewportOrigin();
    Vec2 pixels(windowPoint.x * frameScaleX() - origin.x, windowPoint.y * frameScaleY() - origin.y);
    // Maps pixels to the range -1 to 1 and flips y, since window y grows downwards: in a frame 640
    // high, pixel row 0 becomes 1 and row 640 becomes -1.
    Vec4 clip(2.0f * pixels.x / frame.width - 1.0f, 1.0f - 2.0f * pixels.y / frame.height, zClip, 1.0f);
    Vec4 world;
    toWorld.transformVector(clip, &world);
    // Under a perspective projection the inverse leaves w different from 1, so the division is
    // needed to get real coordinates.
    return Vec2(world.x / world.w, world.y / world.w);
}

// Takes the steps of convertToGL backwards, treating the point as lying at z = 0.
Vec2 Director::convertToUI(const Vec2& glPoint) const {
    Vec4 clip;
    clipTransform().transformVector(Vec4(glPoint.x, glPoint.y, 0.0f, 1.0f), &clip);
    clip.x /= clip.w;
    clip.y /= clip.w;
    Size frame = frameSize();
    Vec2 origin = viewportOrigin();
    // Clip y of 1 gives 0, the top row, and -1 gives the full frame height. The origin is added
    // before dividing by the scale because it is in pixels.
    Vec2 pixels(frame.width * (clip.x * 0.5f + 0.5f) + origin.x, frame.height * (0.5f - clip.y * 0.5f) + origin.y);
    return Vec2(pixels.x / frameScaleX(), pixels.y / frameScaleY());
}

}  // namespace mirel2d
