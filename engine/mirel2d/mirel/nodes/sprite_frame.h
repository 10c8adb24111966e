#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/polygon_info.h"

namespace mirel2d {

class Texture2D;

// One picture inside a texture: its rectangle, whether it is stored turned by 90 degrees, and the
// trimming offset and untrimmed size. Points are pixels divided by the content scale factor;
// each setter keeps both forms. A frame may hold only its texture's file name and load the
// texture from the director's texture cache when asked.
class SpriteFrame : public Ref {
public:
    // The rect in points; not rotated, no offset, the original size is the rect's.
    static SpriteFrame* create(const std::string& textureFileName, const Rect& rect);
    // The rect, offset and original size in pixels.
    static SpriteFrame* create(const std::string& textureFileName, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    SpriteFrame();
    ~SpriteFrame() override;

    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                         const Size& originalSizeInPixels);
    bool initWithTextureFilename(const std::string& textureFileName, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels);

    const Rect& getRect() const { return rect; }
    void setRect(const Rect& value);
    const Rect& getRectInPixels() const { return rectInPixels; }
    void setRectInPixels(const Rect& value);
    bool isRotated() const { return rotated; }
    void setRotated(bool value) { rotated = value; }
    const Vec2& getOffset() const { return offset; }
    void setOffset(const Vec2& value);
    const Vec2& getOffsetInPixels() const { return offsetInPixels; }
    void setOffsetInPixels(const Vec2& value);
    const Size& getOriginalSize() const { return originalSize; }
    void setOriginalSize(const Size& value);
    const Size& getOriginalSizeInPixels() const { return originalSizeInPixels; }
    void setOriginalSizeInPixels(const Size& value);

    // The held texture; else, with a file name, the texture cache's (neither kept nor retained).
    Texture2D* getTexture() const;
    // A texture with an absolute file path only sets the file name.
    void setTexture(Texture2D* value);
    const std::string& getTextureFileName() const { return textureFileName; }

    bool hasPolygonInfo() const { return polygonInfo.getVertCount() != 0; }
    const PolygonInfo& getPolygonInfo() const { return polygonInfo; }
    void setPolygonInfo(const PolygonInfo& info) { polygonInfo = info; }

    SpriteFrame* clone() const;
    size_t GetMemSize() const override;

private:
    Vec2 offset;
    Size originalSize;
    Rect rectInPixels;
    bool rotated = false;
    Rect rect;
    Vec2 offsetInPixels;
    Size originalSizeInPixels;
    Texture2D* texture = nullptr;
    std::string textureFileName;
    PolygonInfo polygonInfo;
};

}  // namespace mirel2d
