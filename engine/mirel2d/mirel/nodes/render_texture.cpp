/*
 * Draws nodes into a texture and shows that texture through a child sprite. A caller brackets its
 * drawing with begin and end, which push and pop the director's matrices at once but only queue
 * the switch of render target; onBegin and onEnd carry it out later, when the renderer runs their
 * commands. The matrices current in begin are stored in the node for onBegin to load. Saving is
 * deferred likewise: saveToFile queues a command, and the pixels are read back when it runs. Each
 * begin needs its end, or the matrix stacks and the renderer's group stay open.
 */
#include "engine/mirel2d/mirel/nodes/render_texture.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/configuration.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {

namespace {

using Stack = Director::MATRIX_STACK_TYPE;

std::string lowered(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

RenderTexture::RenderTexture() {
    // The top byte of the flags is replaced by the node kind and the child-visiting bit is
    // cleared, while the other bits survive; draw visits the children itself, between begin and
    // end.
    setVisitFlags(((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24)) & ~uint32_t{kVisitChildren});
}

RenderTexture::~RenderTexture() {
    if (sprite != nullptr) {
        sprite->release();
    }
}

RenderTexture* RenderTexture::create(int32_t width, int32_t height) { return create(width, height, 2, 0); }

RenderTexture* RenderTexture::create(int32_t width, int32_t height, int32_t pixelFormat) {
    return create(width, height, pixelFormat, 0);
}

RenderTexture* RenderTexture::create(int32_t width, int32_t height, int32_t pixelFormat, uint32_t depthStencilFormat) {
    auto* node = new RenderTexture();
    // The node joins the autorelease pool only after a successful set-up, so a failed one can be
    // deleted directly.
    if (!node->initWithWidthAndHeight(width, height, pixelFormat, depthStencilFormat)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

RenderTexture* RenderTexture::create(Texture2D* texture) {
    auto* node = new RenderTexture();
    if (!node->initWithTexture(texture)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool RenderTexture::initWithWidthAndHeight(int32_t width, int32_t height, int32_t format) {
    return initWith(width, height, format, 0, nullptr);
}

bool RenderTexture::initWithWidthAndHeight(int32_t width, int32_t height, int32_t format, uint32_t depthStencilFormat) {
    return initWith(width, height, format, depthStencilFormat, nullptr);
}

bool RenderTexture::initWithTexture(Texture2D* given) {
    if (given == nullptr) {
        return false;
    }
    const Size size = given->getContentSize();
    return initWith(static_cast<int32_t>(size.width), static_cast<int32_t>(size.height),
                    static_cast<int32_t>(given->getPixelFormat()), 0, given);
}

bool RenderTexture::initWith(int32_t width, int32_t height, int32_t format, uint32_t depthStencilFormat,
                             Texture2D* given) {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    textureRect = fullRect = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    const float scale = director->getContentScaleFactor();
    // Checked before the conversion: a scaled side past the 32-bit range has no integer value.
    const double wide = static_cast<double>(width) * scale;
    const double high = static_cast<double>(height) * scale;
    const int32_t largest = Configuration::getInstance()->getMaxTextureSize();
    const double limit = largest > 0 ? largest : std::numeric_limits<int32_t>::max();
    // Written as a negated test so that NaN fails too. With a limit of 4096, a width of 3000 at
    // scale 2 gives 6000 and is refused.
    if (!(wide <= limit && high <= limit)) {
        logWithLevel(40, "RenderTexture: %.0fx%.0f passes the device's largest side %d", wide, high, largest);
        return false;
    }
    const auto pixelsWide = static_cast<int32_t>(wide);
    const auto pixelsHigh = static_cast<int32_t>(high);
    fullViewport = Rect(0, 0, static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    pixelFormat = format;
    if (given != nullptr) {
        halTexture = given->getHalTexture();
        if (!halTexture) {
            return false;
        }
        // This retain matches the release further down, as the other branch starts with a
        // reference of its own from new.
        given->retain();
        texture = given;
    } else {
        halTexture = device->createRenderTexture(pixelsWide, pixelsHigh, kRenderTargetFormat, 0);
        if (!halTexture) {
            return false;
        }
        texture = new Texture2D();
        texture->initWithHalTexture(halTexture);
    }
    target = device->createOffscreenRenderTarget(halTexture, depthStencilFormat);
    texture->setAliasTexParameters();
    setSprite(Sprite::createWithTexture(texture));
    // The sprite holds the texture now.
    texture->release();
    // The target is checked only after the texture's release, so a failure here does not leak that
    // reference.
    if (!target || sprite == nullptr) {
        return false;
    }
    sprite->setFlippedY(true);
    sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    autoDraw = false;
    addChild(sprite);
    return true;
}

void RenderTexture::setSprite(Sprite* value) {
    replaceRetained(&sprite, value);
    setSceneGraphChanged(true);
}

void RenderTexture::setVirtualViewport(const Vec2& beginPoint, const Rect& rect, const Rect& viewport) {
    textureRect.origin = beginPoint;
    fullRect = rect;
    fullViewport = viewport;
}

void RenderTexture::queue(CustomCommand& command, IRenderer* renderer, std::function<void()> body) {
    if (renderer == nullptr) {
        return;
    }
    command.init(globalZOrder);
    command.func = std::move(body);
    renderer->addCommand(&command);
}

void RenderTexture::applyOrthographic() {
    director->setProjection(director->getProjection());
    const Size window = director->getWinSizeInPixels();
    const auto textureWidth = static_cast<float>(texture->getPixelsWide());
    const auto textureHeight = static_cast<float>(texture->getPixelsHigh());
    const float rx = window.width / textureWidth;
    const float ry = window.height / textureHeight;
    Mat4 orthographic;
    // The bounds make up for the texture and the window differing in size. A texture 500 pixels
    // wide in a window of 1000 gives rx 2, bounds of -0.5 to 0.5 and so a scale of 2 across; equal
    // sizes give a scale of 1.
    Mat4::createOrthographicOffCenter(-1.0f / rx, 1.0f / rx, -1.0f / ry, 1.0f / ry, -1.0f, 1.0f, &orthographic);
    director->multiplyMatrix(Stack::PROJECTION, orthographic);
}

void RenderTexture::begin() {
    director->pushMatrix(Stack::PROJECTION);
    // Stored before applyOrthographic, since onBegin loads this matrix and applies the scale again
    // itself.
    projectionMatrix = director->getMatrix(Stack::PROJECTION);
    director->pushMatrix(Stack::MODELVIEW);
    transformMatrix = director->getMatrix(Stack::MODELVIEW);
    if (!keepMatrix) {
        applyOrthographic();
    }
    IRenderer* renderer = director->getRenderer();
    if (renderer == nullptr) {
        return;
    }
    // The group is opened first, so that beginCommand and what the caller draws next are collected
    // in it.
    group.push(renderer, globalZOrder);
    queue(beginCommand, renderer, [this] { onBegin(); });
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int32_t stencil, uint32_t flags) {
    clearColor = Color4F(r, g, b, a);
    clearDepthValue = depth;
    clearStencilValue = stencil;
    clearFlags = flags;
    begin();
    queue(beginWithClearCommand, director->getRenderer(), [] {});
}

void RenderTexture::beginWithClear(float, float, float, float, float, int32_t) { begin(); }

void RenderTexture::beginWithClear(float, float, float, float, float) { begin(); }

void RenderTexture::beginWithClear(float, float, float, float) { begin(); }

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::clearDepth(float depth) {
    clearDepthValue = depth;
    begin();
    queue(clearDepthCommand, director->getRenderer(), [] {});
    end();
}

void RenderTexture::clearStencil(int32_t) {}

void RenderTexture::end() {
    IRenderer* renderer = director->getRenderer();
    if (renderer != nullptr) {
        // This has to be queued before the group is popped, or the command would land outside it.
        queue(endCommand, renderer, [this] { onEnd(); });
        renderer->popGroup();
    }
    // These pops run even with no renderer, as begin pushes before it looks for one.
    director->popMatrix(Stack::PROJECTION);
    director->popMatrix(Stack::MODELVIEW);
}

void RenderTexture::onBegin() {
    // This runs during rendering, when the stack may hold other matrices than it did in begin, so
    // those in force are saved for onEnd to put back.
    oldProjection = director->getMatrix(Stack::PROJECTION);
    director->loadMatrix(Stack::PROJECTION, projectionMatrix);
    oldTransform = director->getMatrix(Stack::MODELVIEW);
    director->loadMatrix(Stack::MODELVIEW, transformMatrix);
    if (!keepMatrix) {
        applyOrthographic();
    }
    if (hal::Renderer* device = hal::getRenderer()) {
        device->setRenderTarget(target);
    }
}

void RenderTexture::onEnd() {
    if (hal::Renderer* device = hal::getRenderer()) {
        device->setRenderTarget(nullptr);
    }
    // The viewport is set again because the texture's target may differ in size from the window.
    director->setViewport();
    director->loadMatrix(Stack::PROJECTION, oldProjection);
    director->loadMatrix(Stack::MODELVIEW, oldTransform);
}

void RenderTexture::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    // initWith leaves autoDraw off, and the texture then changes only through explicit calls such
    // as begin and end.
    if (!autoDraw) {
        return;
    }
    begin();
    queue(autoDrawClearCommand, renderer, [] {});
    sortAllChildren();
    // A copy is walked, so a child that alters the list during its visit cannot disturb the loop.
    const Vector<Node*> drawn = getChildren();
    for (Node* child : drawn) {
        // The sprite shows the very texture being drawn into, so drawing it here would read and
        // write the same texture.
        if (child != sprite) {
            child->visit(renderer, transform, flags);
        }
    }
    end();
}

// Reads the target as it is at the moment of the call, so drawing still queued is not included.
// The caller owns the returned image and must release it; null means there was no texture or
// device, or that a step failed.
Image* RenderTexture::newImage(bool flip) {
    hal::Renderer* device = hal::getRenderer();
    if (!halTexture || texture == nullptr || device == nullptr) {
        return nullptr;
    }
    const int32_t width = texture->getPixelsWide();
    const int32_t height = texture->getPixelsHigh();
    // Four bytes a pixel: a 10 by 20 texture gives rows of 40 bytes and a buffer of 800.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(height));
    if (!device->readBackColor(target, width, height, pixels.data())) {
        logWithLevel(0, "RenderTexture: the target's pixels could not be read back");
        return nullptr;
    }
    if (flip) {
        // Rows swap in pairs from the outside in: with a height of 5, rows 0 and 4, then 1 and 3,
        // change places and row 2 stays.
        for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(pixels.begin() + static_cast<ptrdiff_t>(rowBytes) * top,
                             pixels.begin() + static_cast<ptrdiff_t>(rowBytes) * (top + 1),
                             pixels.begin() + static_cast<ptrdiff_t>(rowBytes) * bottom);
        }
    }
    auto* image = new Image();
    if (!image->initWithRawData(pixels.data(), static_cast<ptrdiff_t>(pixels.size()), width, height, 8, false)) {
        image->release();
        return nullptr;
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& name, bool isRGBA, SaveCallback callback) {
    const std::string test = lowered(name);
    // The text is looked for anywhere in the name and PNG is tried first, so Shot.PNG and
    // a.jpg.png both become PNG.
    if (test.find(".png") != std::string::npos) {
        return saveToFile(name, Image::Format::PNG, isRGBA, std::move(callback));
    }
    if (test.find(".jpg") != std::string::npos) {
        if (isRGBA) {
            logWithLevel(0, "RGBA is not supported for JPG format.");
        }
        return saveToFile(name, Image::Format::JPG, false, std::move(callback));
    }
    logWithLevel(0, "Only PNG and JPG format are supported now!");
    return saveToFile(name, Image::Format::JPG, false, std::move(callback));
}

// The result true means that the save was queued, not that a file was written.
bool RenderTexture::saveToFile(const std::string& name, Image::Format format, bool isRGBA, SaveCallback callback) {
    if (isRGBA && format == Image::Format::JPG) {
        logWithLevel(0, "RGBA is not supported for JPG format");
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string path = (files != nullptr ? files->getWritablePath() : std::string()) + name;
    pendingSaves.remove_if([](const PendingSave& save) { return save.ran; });
    // The renderer is given the command's address and the lambda keeps a reference to this entry,
    // so entries must not move while they are pending.
    PendingSave& save = pendingSaves.emplace_back();
    queue(save.command, director->getRenderer(), [this, path, isRGBA, callback = std::move(callback), &save] {
        onSaveToFile(path, isRGBA, callback);
        // After the callback: a save it queues must not free this one while it runs.
        save.ran = true;
    });
    return true;
}

void RenderTexture::onSaveToFile(const std::string& path, bool isRGBA, const SaveCallback& callback) {
    Image* image = newImage(true);
    if (image == nullptr) {
        logWithLevel(0, "RenderTexture: %s was not saved", path.c_str());
        return;
    }
    const bool saved = image->saveToFile(path, !isRGBA);
    image->release();
    if (!saved) {
        logWithLevel(0, "RenderTexture: %s was not saved", path.c_str());
        return;
    }
    // The callback runs only after a successful write; the failures above are reported in the log
    // alone.
    if (callback) {
        callback(this, path);
    }
}

}  // namespace mirel2d
