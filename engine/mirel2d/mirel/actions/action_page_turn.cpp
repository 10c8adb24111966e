/*
 * Curls a page mesh around a cylinder that lies on a slanted fold line. The state shared by
 * playing, seeking and dragging is the x of the fold at the page's bottom and top plus the
 * cylinder's radius. Playing and seeking work these out from time in update(), dragging works them
 * out from the drag vector, and both then rebuild the mesh from its original vertices. resume()
 * links the two by turning the current fold back into an elapsed time. A drag needs
 * setControlPoint() first, as it is measured from that point.
 */
#include "engine/mirel2d/mirel/actions/action_page_turn.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirel2d {

namespace {

constexpr float kInitialCurlRadius = 30.0f;

// The vector turned by the angle about the unit axis (Rodrigues).
Vec3 rotated(const Vec3& vector, const Vec3& axis, float angle) {
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    Vec3 across;
    Vec3::cross(axis, vector, &across);
    return vector * cosine + across * sine + axis * (axis.dot(vector) * (1.0f - cosine));
}

}  // namespace

PageTurn3DT62* PageTurn3DT62::create(const Rect& pageRect, float duration, const Size& gridSize) {
    return autoreleasedIfInitialised(new (std::nothrow) PageTurn3DT62(), [&](PageTurn3DT62* action) {
        action->pageRect = pageRect;
        action->initialCurlRadius = kInitialCurlRadius;
        action->maxCurlAngle = kGridPi;
        return action->initWithDuration(duration, gridSize);
    });
}

GridBase* PageTurn3DT62::getGrid() {
    GridBase* grid = Grid3DAction::getGrid();
    if (auto* mesh = dynamic_cast<Grid3D*>(grid)) {
        mesh->setPageTurnMark(true);
    }
    return grid;
}

// Copies the setup only: the copy is not playing, not reversed and has no last-frame callable.
PageTurn3DT62* PageTurn3DT62::clone() const {
    PageTurn3DT62* copy = create(pageRect, duration, gridSize);
    if (copy != nullptr) {
        copy->cullFace = cullFace;
    }
    return copy;
}

void PageTurn3DT62::play() {
    elapsed = 0.0f;
    resumeElapsed = 0.0f;
    playing = true;
    firstTick = true;
    // The zero resumeElapsed makes the first update() take its targets outright. Of the fold
    // values set here only their order matters then: the top is not behind the bottom, which picks
    // the targets with the top leading.
    curlRadius = initialCurlRadius;
    foldBottomX = reversed ? pageRect.size.width : 0.0f;
    foldTopX = reversed ? 2.0f * pageRect.size.width : 0.0f;
}

void PageTurn3DT62::step(float dt) {
    if (!playing) {
        return;
    }
    ActionInterval::step(dt);
    if (elapsed >= duration && lastFrameCallFunc) {
        // Cleared before the call, so a callable that starts play() again is not undone.
        playing = false;
        // The callable may clear or replace itself.
        std::function<void()> call = lastFrameCallFunc;
        call();
    }
}

void PageTurn3DT62::approach(float* value, float target, int direction) const {
    if (resumeElapsed <= 0.0f) {
        *value = target;
        return;
    }
    // No time is left to blend over, and the division below needs a positive remainder.
    if (duration <= resumeElapsed) {
        return;
    }
    // With duration 2, resumed at 1 and now at 1.5, the share is 0.5, so a value of 100 with
    // target 60 becomes 80. At the full duration the share is 1 and the value lands on the target.
    const float candidate = *value + (elapsed - resumeElapsed) / (duration - resumeElapsed) * (target - *value);
    if (direction == 0 || (direction >= 1 && target > *value) || (direction < 0 && *value > target)) {
        *value = candidate;
    }
}

void PageTurn3DT62::update(float time) {
    const float t = reversed ? 1.0f - time : time;
    const float width = pageRect.size.width;
    // The radius swells from the initial one to width / kGridPi at half time, where half the
    // cylinder's girth equals the page width, and shrinks back.
    const float targetRadius = initialCurlRadius + (width / kGridPi - initialCurlRadius) * std::sin(t * kGridPi);
    const float u = 1.0f - t;
    // The end that leads keeps leading and starts from twice the width, so a page resumed after a
    // drag goes on leaning the same way. For width 400 and t 0.5 the leading end aims at 200 and
    // the other at 100.
    const bool topAhead = foldTopX >= foldBottomX;
    const float bottomTarget = (topAhead ? width : 2.0f * width) * u * u;
    const float topTarget = (topAhead ? 2.0f * width : width) * u * u;
    const int direction = reversed ? 1 : -1;
    approach(&foldBottomX, bottomTarget, direction);
    approach(&foldTopX, topTarget, direction);
    approach(&curlRadius, targetRadius, t > 0.5f ? -1 : 1);
    updatePageVertices();
}

// Estimates how far the turn has come from the fold and radius, roughly undoing update(). With
// width 400, bottom 100, top 200 and radius 40, the ends give 0.375 + 0.25 = 0.625, the radius
// factor 0.9 makes it 0.5625, and the root is 0.75 of the duration. The root answers the squared u
// in update().
void PageTurn3DT62::resume() {
    playing = true;
    const float width = pageRect.size.width;
    float share = 0.0f;
    if (width > foldBottomX) {
        share += (1.0f - foldBottomX / width) * 0.5f;
    }
    if (width > foldTopX) {
        share += (1.0f - foldTopX / width) * 0.5f;
    }
    share = (1.0f - curlRadius / width) * share;
    if (!reversed) {
        share = std::sqrt(share);
    }
    float percent = std::min(1.0f, share);
    if (reversed) {
        percent = 1.0f - percent;
    }
    // A positive resumeElapsed switches approach() from jumping to blending, so the page does not
    // snap to the timed position.
    elapsed = resumeElapsed = duration * percent;
}

void PageTurn3DT62::setPercent(float percent) {
    if (percent >= 0.0f && percent <= 1.0f) {
        elapsed = duration * percent;
        update(percent);
    }
}

void PageTurn3DT62::setReversed(bool value) {
    if (value != reversed) {
        reversed = value;
        // Mirrors the time so that the same t comes out: 0.5 of 2 seconds becomes 1.5, and
        // update() turns 0.75 back into 0.25.
        elapsed = duration - elapsed;
    }
}

void PageTurn3DT62::updatePageVertices() {
    Grid3D* grid = mesh();
    if (grid == nullptr) {
        return;
    }
    const Vec3 p0(foldBottomX, 0.0f, 0.0f);
    const Vec3 p1(foldTopX, pageRect.size.height, 0.0f);
    const Vec3 d = p1 - p0;
    const float length = d.length();
    // Written as a negation so that a NaN length is turned away too.
    if (!(length > 0.0f)) {
        return;
    }
    const Vec3 n = d * (1.0f / length);
    const Vec3 origin(pageRect.origin.x, pageRect.origin.y, 0.0f);
    const auto columns = static_cast<int32_t>(grid->getGridSize().width);
    const auto rows = static_cast<int32_t>(grid->getGridSize().height);
    // Both bounds are inclusive, as a grid of n cells has n + 1 vertices along a side.
    for (int32_t i = 0; i <= columns; ++i) {
        for (int32_t j = 0; j <= rows; ++j) {
            const Vec2 at(static_cast<float>(i), static_cast<float>(j));
            const Vec3 original = grid->getOriginalVertex(at);
            Vec3 p = original - origin;
            // The foot of the perpendicular from the vertex to the fold line. A vertex on the line
            // or left of it stays flat.
            const Vec3 q = p0 + n * ((p - p0).dot(d) / length);
            if (q.x >= p.x) {
                grid->setVertex(at, original);
                continue;
            }
            const float distance = (p - q).length();
            const Vec3 axisPoint = q + Vec3(0.0f, 0.0f, curlRadius);
            // The distance from the fold is wound onto the cylinder as arc length, so the paper
            // does not stretch.
            float angle = distance / curlRadius;
            float extra = 0.0f;
            if (maxCurlAngle > 0.0f && angle > maxCurlAngle) {
                angle = maxCurlAngle;
                // What is longer than the capped arc runs on straight along the tangent. With
                // radius 30 and a cap of half a turn the arc takes about 94, so a vertex 200 from
                // the fold has about 106 left over.
                extra = distance - maxCurlAngle * curlRadius;
            }
            const Vec3 turned = rotated(q - axisPoint, n, -angle);
            p = axisPoint + turned;
            if (extra > 0.0f) {
                Vec3 onward;
                Vec3::cross(turned, d, &onward);
                p += onward.getNormalized() * extra;
            }
            p.z /= 7.0f;
            // The comparison is in double: pi rounded to float lies slightly above M_PI, so an
            // angle capped at that value passes and gets the shift.
            if (static_cast<double>(angle) > static_cast<double>(M_PI)) {
                p.z -= angle;
                p.x -= angle;
            }
            grid->setVertex(at, p + origin);
        }
    }
}

// Puts the point on the page's right edge whatever its x, and only y is clamped.
void PageTurn3DT62::setControlPoint(const Vec2& point) {
    controlPoint = Vec2(pageRect.size.width, std::clamp(point.y, 0.0f, pageRect.size.height));
}

void PageTurn3DT62::updateControlPoint(const Vec2& point) {
    firstTick = false;
    const float width = pageRect.size.width;
    const float height = pageRect.size.height;
    Vec2 drag = point.x > controlPoint.x ? controlPoint : point;
    if (drag.x == controlPoint.x && drag.y == controlPoint.y) {
        elapsed = reversed ? duration : 0.0f;
        // A fold at the right edge leaves no vertex beyond it, so the page lies flat.
        foldBottomX = foldTopX = width;
        updatePageVertices();
        return;
    }
    maxCurlAngle = kGridPi;
    const bool up = drag.y >= controlPoint.y;
    // The drag is held within 45 degrees of the horizontal.
    const float reach = controlPoint.x - drag.x;
    // From control point (400, 100) a drag to (300, 250) has a reach of 100, so its y is pulled
    // back to 200.
    if (up && drag.y - controlPoint.y > reach) {
        drag.y = controlPoint.y + reach;
    }
    if (!up && controlPoint.y - drag.y > reach) {
        drag.y = controlPoint.y - reach;
    }
    const Vec2 v = drag - controlPoint;
    const float l = v.length();
    const float slope = std::tan(std::sin(v.y / l));
    const Vec2 edge = up ? Vec2(0.0f, 0.0f) : Vec2(0.0f, height);
    // The length along the drag at which a fold at right angles to it would pass through the left
    // corner, the bottom one for an upward drag and the top one otherwise.
    const float h = (edge - controlPoint).dot(v) / l;
    const Vec2 middle = controlPoint + v * (h / l);
    const float initialArc = initialCurlRadius * kGridPi;
    bool straight = true;
    if (2.0f * h - initialArc < l || h < initialArc) {
        curlRadius = initialCurlRadius;
    } else if (l >= h) {
        // At l equal to h this gives h / kGridPi, the same as the branch below, so the radius does
        // not jump between them.
        curlRadius = (2.0f * h - l) / kGridPi;
    } else {
        straight = false;
        const float theta = std::pow(l / h, 0.25f) * kGridPi;
        // The control point is wound through theta, which moves it back by radius * (theta - sin
        // theta). Solving that for l keeps the dragged point under the drag.
        curlRadius = l == 0.0f ? initialCurlRadius : l / (theta - std::sin(theta));
        const Vec2 g = controlPoint + v * (curlRadius * theta / l);
        foldBottomX = std::max(0.0f, g.x - g.y * slope);
        foldTopX = height * slope + foldBottomX;
    }
    if (straight) {
        const float q = middle.y / height;
        if (up) {
            foldBottomX = 0.0f;
            if (q > 0.0f) {
                // The fold runs through the bottom left corner and middle, extended to the page's
                // top: middle (100, 150) on a height of 300 gives 200. The cap bounds a nearly
                // level fold.
                foldTopX = std::min(middle.x / q, 10.0f * height);
            } else {
                foldBottomX = foldTopX = width;
            }
        } else {
            foldTopX = 0.0f;
            if (1.0f - q > 0.0f) {
                // The mirror case, with the fold through the top left corner extended down to the
                // bottom edge.
                foldBottomX = std::min(middle.x / (1.0f - q), 10.0f * height);
            } else {
                foldBottomX = foldTopX = width;
            }
        }
    }
    updatePageVertices();
}

}  // namespace mirel2d
