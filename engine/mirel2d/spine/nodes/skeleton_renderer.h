#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"

namespace mirel2d {
class DrawNode;
}

namespace spine {

class Atlas;
class AttachmentLoader;
class AttachmentVertices;
class MeshAttachment;
class RegionAttachment;
class Skeleton;
class SkeletonClipping;
class SkeletonData;

// A UI node that draws a skeleton of the kit: each frame its attachments are posed in world space,
// coloured and queued as triangles commands, with the device's blend codes. The node owns what it
// read from files (atlas, attachment loader, skeleton data and skeleton) and the clipper. Main
// thread only.
class SkeletonRenderer : public mirel2d::Node, public mirel2d::BlendProtocol {
public:
    // Null, with a log line, when either file cannot be read or parsed.
    static SkeletonRenderer* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                            float scale = 1.0f);
    // Both are file names, as for createWithFile.
    static SkeletonRenderer* createWithFileData(const char* skeletonFile, const char* atlasFile, float scale = 1.0f);

    ~SkeletonRenderer() override;
    SkeletonRenderer(const SkeletonRenderer&) = delete;
    SkeletonRenderer& operator=(const SkeletonRenderer&) = delete;

    void onEnter() override;
    void onExit() override;
    void draw(mirel2d::IRenderer* renderer, const mirel2d::Mat4& transform, uint32_t flags) override;
    mirel2d::Rect getBoundingBox() const override;
    void update(float dt) override;
    void setOpacityModifyRGB(bool value) override { premultipliedAlpha = value; }
    bool isOpacityModifyRGB() const override { return premultipliedAlpha; }

    virtual void drawDebugShapes(mirel2d::IRenderer* renderer, const mirel2d::Mat4& transform, uint32_t flags);
    virtual void setUpSkeleton();
    virtual AttachmentVertices* getMeshVertices(MeshAttachment* attachment) const;
    virtual AttachmentVertices* getRegionVertices(RegionAttachment* attachment) const;

    // False (logged) when a file cannot be read or parsed; the node is then over no skeleton.
    bool initFromJsonFile(const std::string& skeletonFile, const std::string& atlasFile, float scale);
    // The node takes the atlas over.
    bool initFromJsonFile(const std::string& skeletonFile, std::unique_ptr<Atlas> atlas, float scale);
    bool initFromBinaryFile(const std::string& skeletonFile, std::unique_ptr<Atlas> atlas, float scale);

    Skeleton* getSkeleton() const { return skeleton; }
    float getTimeScale() const { return timeScale; }
    void setTimeScale(float value) { timeScale = value; }
    bool getDebugSlotsEnabled() const { return debugSlots; }
    void setDebugSlotsEnabled(bool value) { debugSlots = value; }
    bool getDebugBonesEnabled() const { return debugBones; }
    void setDebugBonesEnabled(bool value) { debugBones = value; }
    void setBlendFunc(const mirel2d::BlendFunc& blend) override { blendFunc = blend; }
    const mirel2d::BlendFunc& getBlendFunc() const override { return blendFunc; }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // An empty name takes the skin away.
    bool setSkin(const std::string& skinName);
    bool setSkin(const char* skinName);
    void setBlendModeOptimized(bool value) { blendModeOptimized = value; }
    void setOptFlags(int32_t value) { optFlags = static_cast<uint32_t>(value); }
    int32_t getOptFlags() const { return static_cast<int32_t>(optFlags); }
    int32_t containsPoint(const std::string& name, float x, float y) const;

protected:
    SkeletonRenderer() = default;

    bool ownsSkeletonData = false;
    bool ownsSkeleton = false;
    Atlas* atlas = nullptr;
    AttachmentLoader* attachmentLoader = nullptr;
    mirel2d::BlendFunc blendFunc{2, 6};
    bool premultipliedAlpha = false;
    Skeleton* skeleton = nullptr;
    float timeScale = 1.0f;
    bool debugSlots = false;
    bool debugBones = false;
    SkeletonClipping* clipper = nullptr;
    bool blendModeOptimized = false;
    uint32_t optFlags = 0;

    SkeletonData* skeletonData = nullptr;
    // The debug shapes of the last draw: kept, so that its commands outlive the visit.
    mirel2d::DrawNode* debugShapes = nullptr;

private:
    template <typename Reader>
    bool initFromFile(const std::string& skeletonFile, std::unique_ptr<Atlas> given, float scale);
    bool initFromData(std::unique_ptr<SkeletonData> data);
};

}  // namespace spine
