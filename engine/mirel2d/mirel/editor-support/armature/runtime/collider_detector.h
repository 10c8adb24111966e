#pragma once

#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirelstudio {

class Bone;
class ContourData;

// One contour of a texture and its vertices in armature space, as last refreshed.
class ColliderBody : public mirel2d::Ref {
public:
    explicit ColliderBody(ContourData* contour);
    ~ColliderBody() override;

    virtual std::vector<mirel2d::Vec2>& getTransformedVertices() { return transformedVertices; }
    ContourData* getContourData() const { return contour; }

private:
    std::vector<mirel2d::Vec2> transformedVertices;
    ContourData* contour;
};

// The hit shapes of a bone's sprite display: its texture's contours, moved into armature space on
// every frame in which the bone moved while the detector is active. UI thread only.
class ColliderDetector : public mirel2d::Ref {
public:
    static ColliderDetector* create(Bone* bone);

    virtual bool init(Bone* bone);
    virtual bool init();
    virtual void setBone(Bone* bone) { this->bone = bone; }
    virtual Bone* getBone() const { return bone; }

    void addContour(ContourData* contour);
    void addContours(const mirel2d::Vector<ContourData*>& contours);
    void setActive(bool active) { this->active = active; }
    bool getActive() const { return active; }
    const mirel2d::Vector<ColliderBody*>& getBodies() const { return bodies; }
    // Nothing while inactive.
    void refreshVertices(const mirel2d::Mat4& transform);

private:
    mirel2d::Vector<ColliderBody*> bodies;
    Bone* bone = nullptr;
    bool active = false;
};

}  // namespace mirelstudio
