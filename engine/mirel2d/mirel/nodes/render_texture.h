#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/group_command.h"

namespace mirel2d::hal {
class OffscreenRenderTarget;
class Texture2D;
}  // namespace mirel2d::hal

namespace mirel2d {

class Sprite;
class Texture2D;

// Draws what is queued between begin and end into an off-screen target over a device texture; its
// sprite, flipped, shows the texture. The other children are drawn only by auto draw, into the
// texture. The clear forms store their values and clear nothing on the device.
class RenderTexture : public Node {
public:
    static constexpr uint8_t kNodeKind = 4;
    // The device's render-target format.
    static constexpr int32_t kRenderTargetFormat = 37;
    using SaveCallback = std::function<void(RenderTexture*, const std::string&)>;

    static RenderTexture* create(int32_t width, int32_t height);
    static RenderTexture* create(int32_t width, int32_t height, int32_t pixelFormat);
    static RenderTexture* create(int32_t width, int32_t height, int32_t pixelFormat, uint32_t depthStencilFormat);
    static RenderTexture* create(Texture2D* texture);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    bool initWithWidthAndHeight(int32_t width, int32_t height, int32_t pixelFormat);
    bool initWithWidthAndHeight(int32_t width, int32_t height, int32_t pixelFormat, uint32_t depthStencilFormat);
    bool initWithTexture(Texture2D* texture);

    virtual void begin();
    virtual void beginWithClear(float r, float g, float b, float a, float depth, int32_t stencil, uint32_t flags);
    virtual void beginWithClear(float r, float g, float b, float a, float depth, int32_t stencil);
    virtual void beginWithClear(float r, float g, float b, float a, float depth);
    virtual void beginWithClear(float r, float g, float b, float a);
    virtual void end();
    virtual void clearDepth(float depth);
    virtual void clearStencil(int32_t stencil);
    void endToLua() { end(); }
    void clear(float r, float g, float b, float a);

    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;
    // The traversal draws the sprite in the texture's place, before the children.
    Node* getKindChild() const override { return sprite; }

    Sprite* getSprite() const { return sprite; }
    void setSprite(Sprite* value);
    void setVirtualViewport(const Vec2& beginPoint, const Rect& fullRect, const Rect& fullViewport);
    void setKeepMatrix(bool value) { keepMatrix = value; }
    bool isAutoDraw() const { return autoDraw; }
    void setAutoDraw(bool value) { autoDraw = value; }
    const Color4F& getClearColor() const { return clearColor; }
    void setClearColor(const Color4F& value) { clearColor = value; }
    float getClearDepth() const { return clearDepthValue; }
    void setClearDepth(float value) { clearDepthValue = value; }
    int32_t getClearStencil() const { return clearStencilValue; }
    void setClearStencil(int32_t value) { clearStencilValue = value; }
    uint32_t getClearFlags() const { return clearFlags; }
    void setClearFlags(uint32_t value) { clearFlags = value; }
    const Rect& getFullViewport() const { return fullViewport; }
    const std::shared_ptr<hal::Texture2D>& getHalTexture() const { return halTexture; }

    // The target's pixels as an RGBA image the caller owns (bottom row first with flip); null
    // without a device texture or when the device cannot read them.
    Image* newImage(bool flip = true);
    // Queued: the file is written in the draw pass, into the writable path; the callback runs
    // only when it was.
    bool saveToFile(const std::string& name, bool isRGBA = true, SaveCallback callback = nullptr);
    bool saveToFile(const std::string& name, Image::Format format, bool isRGBA = true, SaveCallback callback = nullptr);

protected:
    RenderTexture();

private:
    bool initWith(int32_t width, int32_t height, int32_t pixelFormat, uint32_t depthStencilFormat, Texture2D* given);
    void applyOrthographic();
    void onBegin();
    void onEnd();
    void onSaveToFile(const std::string& path, bool isRGBA, const SaveCallback& callback);
    void queue(CustomCommand& command, IRenderer* renderer, std::function<void()> body);

    bool keepMatrix = false;
    Rect textureRect;
    Rect fullRect;
    Rect fullViewport;
    std::shared_ptr<hal::Texture2D> halTexture;
    Texture2D* texture = nullptr;
    int32_t pixelFormat = 2;
    uint32_t clearFlags = 0;
    Color4F clearColor{0.0f, 0.0f, 0.0f, 0.0f};
    float clearDepthValue = 0.0f;
    int32_t clearStencilValue = 0;
    bool autoDraw = false;
    std::shared_ptr<hal::OffscreenRenderTarget> target;
    Sprite* sprite = nullptr;
    GroupSlot group;
    CustomCommand beginWithClearCommand;
    CustomCommand clearDepthCommand;
    CustomCommand autoDrawClearCommand;
    CustomCommand beginCommand;
    CustomCommand endCommand;
    // One command per queued save, each with its own callback; those that ran go at the next save.
    struct PendingSave {
        CustomCommand command;
        bool ran = false;
    };
    std::list<PendingSave> pendingSaves;
    Mat4 oldTransform;
    Mat4 oldProjection;
    Mat4 transformMatrix;
    Mat4 projectionMatrix;
};

}  // namespace mirel2d
