#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "engine/world/space/i_sim_ui_object.h"
#include "engine/world/space/space_object.h"

namespace zubo::render {
class IFont;
class ITexture;
class ITextureGroup;
}  // namespace zubo::render

namespace zubo::world {

class SimUiBatch;
class SimUiObjectMgr;

// What one frame draws sim-UI objects with.
struct SimUiFrame {
    SimUiBatch* batch = nullptr;
    // The scale of the render resolution the quads are placed in.
    float resolutionScale = 1.0f;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
};

// A sim-UI object: its texture (one reference held; a texture group's first texture when made from a
// group, which it holds too), its items in render order, and what places and scales it.
class SimUiObject final : public VisibleObject<ISimUiObject> {
public:
    // One item: an image cut from the texture or a line of text.
    class Item {
    public:
        virtual ~Item() = default;
        virtual bool IsOnScreen(float width, float height, const Vector2& point, const Vector2& scale) const;
        virtual void Draw(const SimUiFrame& frame, const Vector2& point, const Vector2& scale, float rotation,
                          float depth) = 0;
        // The quads it adds to a batch.
        virtual int32_t GetQuadCount() const { return 0; }
        virtual bool IsImage() const { return false; }

        int32_t id = 0;
        Vector2 position;
        Vector2 size;
        uint32_t color = 0xFFFFFFFF;
        Vector2 localScale{1.0f, 1.0f};
        Vector2 align;
        int32_t order = 0;
        bool desaturate = false;
        bool flipHorizontal = false;
        bool flipVertical = false;
        bool fillZ = false;
        bool autoScaled = false;
    };

    class Image final : public Item {
    public:
        void Draw(const SimUiFrame& frame, const Vector2& point, const Vector2& scale, float rotation,
                  float depth) override;
        int32_t GetQuadCount() const override { return 1; }
        bool IsImage() const override { return true; }

        Vector2 uv;
        Vector2 uvExtent;
        float horizontalStart = 0.0f;
        float horizontalEnd = 1.0f;
        float verticalStart = 0.0f;
        float verticalEnd = 1.0f;
    };

    // Its font is found again by name for every layout and draw, so a released font is never used.
    class Text final : public Item {
    public:
        void Draw(const SimUiFrame& frame, const Vector2& point, const Vector2& scale, float rotation,
                  float depth) override;
        // The size of the text at scale 1, wrapped at the maximum width.
        void Layout();

        std::string text;
        std::string fontName;
        uint32_t encoding = 0;
        float maxWidth = 0.0f;
    };

    SimUiObject(render::ITexture* texture, render::ITextureGroup* group, int32_t depth);

    const char* GetTypeName() const override { return "SimUiObject"; }
    int32_t GetType() const override { return kSimUiObject; }
    // Leaves the factory's set.
    void Release() override;

    int32_t AddImageUiByClip(const char* clip, const Vector2& position, int32_t order) override;
    int32_t AddImageUi(const Vector2& origin, const Vector2& size, const Vector2& position, int32_t order) override;
    int32_t AddTextUi(const char* text, render::IFont* font, const Vector2& position, uint32_t encoding, int32_t order,
                      float maxWidth) override;
    bool RemoveUi(int32_t id) override;
    bool SetUiPos(int32_t id, const Vector2& position) override;
    bool GetUiColor(int32_t id, uint32_t* color) override;
    bool SetUiColor(int32_t id, uint32_t color) override;
    bool SetUiSaturate(int32_t id, int32_t saturate) override;
    bool SetUiTextureFlip(int32_t id, bool horizontal, bool vertical) override;
    void SetScale(const Vector2& value) override { scale = value; }
    Vector2 GetScale() const override { return scale; }
    void SetRotateZ(float radians) override { rotation = radians; }
    float GetRotateZ() const override { return rotation; }
    bool SetUiScale(int32_t id, const Vector2& value) override;
    bool GetUiScale(int32_t id, Vector2* value) override;
    bool SetImageUiHorPercent(int32_t id, float start, float end) override;
    bool SetImageUiVerPercent(int32_t id, float start, float end) override;
    bool SetText(int32_t id, const char* text, uint32_t encoding) override;
    bool GetUiSize(int32_t id, Vector2* value) override;
    bool GetUiPos(int32_t id, Vector2* value) override;
    bool GetUiAlign(int32_t id, Vector2* value) override;
    bool SetUiAlign(int32_t id, const Vector2& value) override;
    bool SetUiFillZ(int32_t id, bool on) override;
    void SetSpaceType(int32_t type) override { spaceType = type; }
    int32_t GetSpaceType() const override { return spaceType; }
    void SetScreenPos(const Vector2& position) override { screenPosition = position; }
    bool GetScreenPos(Vector2* position) const override;
    int32_t GetDepth() const override { return depth; }
    bool SetDepth(int32_t value) override;
    bool SetCullingDist(float distance) override;
    bool SetAutoScaleRate(float rate, float minScale, float maxScale) override;

    // Draws the items in render order into the frame's batch, at the screen point with the depth.
    void DrawItems(const SimUiFrame& frame, const Vector2& point, float itemDepth, bool autoScaling);
    render::ITexture* GetTexture() const { return texture; }
    float GetCullingDistance() const { return cullingDistance; }
    float GetAutoScaleRate() const { return autoScaleRate; }
    float GetMinScale() const { return minScale; }
    float GetMaxScale() const { return maxScale; }

    // The manager's place of the object in its depth order.
    SimUiObjectMgr* manager = nullptr;
    std::list<SimUiObject*>::iterator place;
    int32_t placedDepth = 0;

private:
    ~SimUiObject() override;
    Item* Find(int32_t id) const;
    Image* FindImage(int32_t id) const;
    int32_t Insert(std::unique_ptr<Item> item);

    render::ITexture* texture = nullptr;
    render::ITextureGroup* group = nullptr;
    std::multimap<int32_t, std::unique_ptr<Item>> items;
    Vector2 scale{1.0f, 1.0f};
    Vector2 screenPosition;
    int32_t spaceType = kSpaceWorld;
    float rotation = 0.0f;
    int32_t depth;
    float cullingDistance = -1.0f;
    float maxScale = -1.0f;
    float minScale = -1.0f;
    float autoScaleRate = -1.0f;
    int32_t lastId = 0;
};

}  // namespace zubo::world
