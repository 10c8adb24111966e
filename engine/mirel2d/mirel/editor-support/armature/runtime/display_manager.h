#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/decorative_display.h"

namespace mirel2d {
class Node;
}

namespace mirelstudio {

class Bone;
class BoneData;
class DisplayData;

// A bone's possible displays by index and the one it shows. The shown node is attached to no
// parent here: the armature draws it. UI thread only.
class DisplayManager : public mirel2d::Ref {
public:
    static DisplayManager* create(Bone* bone);
    ~DisplayManager() override;

    virtual bool init(Bone* bone);
    virtual void buildDisplayList(BoneData* boneData);
    virtual void setActiveDecorativeDisplay(DecorativeDisplay* display);
    virtual DecorativeDisplay* getActiveDecorativeDisplay() const { return activeDisplay; }
    // Null past the list.
    virtual DecorativeDisplay* getDecorativeDisplayAt(int index) const;
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return visible; }
    virtual bool containPoint(float x, float y);
    virtual bool containPoint(mirel2d::Vec2& point);
    virtual void setForceChangeDisplay(bool force) { forceChangeDisplay = force; }
    virtual bool isForceChangeDisplay() const { return forceChangeDisplay; }

    void addDisplay(DisplayData* displayData, int index);
    void addDisplay(mirel2d::Node* display, int index);
    void removeDisplay(int index);
    // An index past the list hides the display.
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);

    mirel2d::Node* getDisplayRenderNode() const { return displayRenderNode; }
    int getDisplayRenderNodeType() const { return displayType; }
    int getCurrentDisplayIndex() const { return displayIndex; }
    const mirel2d::Vector<DecorativeDisplay*>& getDecorativeDisplayList() const { return decoDisplayList; }

    mirel2d::Size getContentSize() const;
    mirel2d::Rect getBoundingBox() const;
    mirel2d::Vec2 getAnchorPoint() const;
    mirel2d::Vec2 getAnchorPointInPoints() const;

    DisplayManager() = default;

private:
    // The entry at the index, or a new one appended.
    DecorativeDisplay* entryFor(int index);
    void dropRenderNode();

    mirel2d::Vector<DecorativeDisplay*> decoDisplayList;
    mirel2d::Node* displayRenderNode = nullptr;
    int displayType = 3;
    DecorativeDisplay* activeDisplay = nullptr;
    int displayIndex = -1;
    bool forceChangeDisplay = false;
    bool visible = true;
    Bone* bone = nullptr;
};

}  // namespace mirelstudio
