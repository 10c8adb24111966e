/*
 * Spreads emission points evenly over a polygon by testing the cells of a grid. BuildPoints
 * measures the bounding rectangle and the area, derives the number of columns and rows from them,
 * and keeps each cell centre that Contains accepts. Contains counts edge crossings through
 * SegmentsCross, which reads the signs that Cross returns. Nothing is stored between calls;
 * results go to the caller's vector and jitter.
 */
#include "engine/world/sfx/emitter_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

// Twice the signed area of the triangle: its sign tells on which side of the line from origin to a
// the point b lies, and 0 means on it.
float Cross(const Vector2& origin, const Vector2& a, const Vector2& b) {
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

// Segments touching count as crossing: each one's ends lie on different sides of the other, or on it.
bool SegmentsCross(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
    // Segments whose bounding boxes are apart are ruled out first. Two separate segments on one
    // line give only zero products, which the test below would take for a crossing.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    return Cross(a, b, c) * Cross(a, b, d) <= 0.0f && Cross(c, d, a) * Cross(c, d, b) <= 0.0f;
}

}  // namespace

float EmitterShape::Area(const std::vector<Vector2>& polygon) {
    double sum = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& a = polygon[i];
        // The index wraps, so the last point joins the first and the caller need not repeat it.
        const Vector2& b = polygon[(i + 1) % polygon.size()];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(std::fabs(sum) * 0.5);
}

bool EmitterShape::Contains(const std::vector<Vector2>& polygon, const Vector2& point, float left) {
    // The value of left must be smaller than every x of the polygon, so that the far end is surely
    // outside; BuildPoints passes low.x - 1.
    const Vector2 far{left, point.y};
    bool inside = false;
    for (size_t i = 0; i < polygon.size(); ++i) {
        if (SegmentsCross(point, far, polygon[i], polygon[(i + 1) % polygon.size()]))
            inside = !inside;
    }
    return inside;
}

bool EmitterShape::BuildPoints(const std::vector<Vector2>& polygon, uint32_t sample, std::vector<Vector2>& points,
                               Vector2* jitter) {
    points.clear();
    if (jitter != nullptr)
        *jitter = {0.0f, 0.0f};
    if (polygon.size() < 3) {
        common::LogError("must more than 2 keypoints in track of emitter data");
        return false;
    }
    Vector2 low = polygon[0];
    Vector2 high = polygon[0];
    for (const Vector2& p : polygon) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const float width = high.x - low.x;
    const float height = high.y - low.y;
    const float area = Area(polygon);
    // Written so that NaN is refused too.
    if (!(width > 0.0f && height > 0.0f && area > 0.0f) || !std::isfinite(width) || !std::isfinite(height)) {
        common::LogError("the shape track of emitter data has no area");
        return false;
    }
    // Cells wanted in the whole rectangle so that about 20 x sample fall inside the polygon. A 4
    // by 2 rectangle, area 4 and sample 1 give k = 40, then 8 columns and 4 rows, about half of
    // them inside.
    const double k = static_cast<double>(width) * height * std::clamp<uint32_t>(sample, 1, kMaxSample) * 20.0 / area;
    // At least one cell each way, and no more cells than the bounds.
    const auto cellLimit =
        static_cast<uint32_t>(std::clamp<uint64_t>(kMaxEdgeTests / polygon.size(), 1, uint64_t{kMaxCells}));
    auto columns =
        static_cast<uint32_t>(std::clamp(std::sqrt(k * width / height), 1.0, static_cast<double>(cellLimit)));
    auto rows = static_cast<uint32_t>(std::clamp(std::sqrt(k * height / width), 1.0, static_cast<double>(cellLimit)));
    // Columns do not exceed cellLimit, so the quotient is at least 1 and columns times rows stays
    // within the limit.
    rows = std::min(rows, cellLimit / columns);
    const float halfX = width / static_cast<float>(columns) / 2.0f;
    const float halfY = height / static_cast<float>(rows) / 2.0f;
    if (jitter != nullptr)
        *jitter = {halfX, halfY};
    for (uint32_t i = 0; i < columns; ++i) {
        for (uint32_t j = 0; j < rows; ++j) {
            // Centres lie at odd multiples of the half size: half a cell from the edge, then one
            // and a half.
            const Vector2 centre{low.x + static_cast<float>(2 * i + 1) * halfX,
                                 low.y + static_cast<float>(2 * j + 1) * halfY};
            if (Contains(polygon, centre, low.x - 1.0f))
                points.push_back(centre);
        }
    }
    return true;
}

}  // namespace zubo::world
