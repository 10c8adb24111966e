/*
 * Keeps, beside each contour's source vertices, a moved copy that refreshVertices computes afresh
 * from the source, so rounding errors do not build up from frame to frame. Contours can be added
 * while the detector is inactive, but their points are only moved once it is active.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/collider_detector.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"

namespace mirelstudio {

ColliderBody::ColliderBody(ContourData* contour) : contour(contour) {
    contour->retain();
    // Only the size is set here; the positions are not meaningful until an active detector is
    // refreshed.
    transformedVertices.resize(contour->getVertexList().size());
}

ColliderBody::~ColliderBody() { contour->release(); }

ColliderDetector* ColliderDetector::create(Bone* bone) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) ColliderDetector(),
                                              [bone](ColliderDetector* detector) { return detector->init(bone); });
}

bool ColliderDetector::init() {
    bodies.clear();
    return true;
}

bool ColliderDetector::init(Bone* owner) {
    init();
    setBone(owner);
    return true;
}

void ColliderDetector::addContour(ContourData* contour) {
    auto* body = new ColliderBody(contour);
    bodies.pushBack(body);
    // The list holds its own reference, so the one from new is given up here.
    body->release();
}

void ColliderDetector::addContours(const mirel2d::Vector<ContourData*>& contours) {
    for (ContourData* contour : contours) {
        addContour(contour);
    }
}

void ColliderDetector::refreshVertices(const mirel2d::Mat4& t) {
    if (!active) {
        return;
    }
    for (ColliderBody* body : bodies) {
        const std::vector<mirel2d::Vec2>& vertices = body->getContourData()->getVertexList();
        std::vector<mirel2d::Vec2>& moved = body->getTransformedVertices();
        // Bounded by both lists, as the contour's may have changed in length since the body was
        // made.
        for (size_t i = 0; i < vertices.size() && i < moved.size(); ++i) {
            const mirel2d::Vec2& v = vertices[i];
            moved[i] = mirel2d::Vec2(t.m[0] * v.x + t.m[4] * v.y + t.m[12], t.m[1] * v.x + t.m[5] * v.y + t.m[13]);
        }
    }
}

}  // namespace mirelstudio
