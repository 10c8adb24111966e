/*
 * Bends a node's mesh over time, one class per effect. Each create function stores the effect's
 * parameters and then runs an initialiser that can refuse them. On each update an effect fetches
 * the current mesh, skips the frame if there is none, and derives new positions from the
 * undistorted vertices, so one frame's distortion does not add to the last. Liquid and the two
 * flips address vertices by grid index; the others go through eachVertex.
 */
#include "engine/mirel2d/mirel/actions/action_grid3d.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/random.h"
#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirel2d {

namespace {

// Every vertex (i in 0..columns, j in 0..rows) of the installed mesh through the change; the
// mesh's own size bounds the walk.
template <class Change>
void eachVertex(Grid3D* grid, Change change) {
    grid->changeEachVertex(change);
}

}  // namespace

Waves3D* Waves3D::create(float duration, const Size& gridSize, uint32_t waves, float amplitude) {
    return autoreleasedIfInitialised(new (std::nothrow) Waves3D(), [&](Waves3D* action) {
        action->waves = waves;
        action->amplitude = amplitude;
        return action->initWithDuration(duration, gridSize);
    });
}

void Waves3D::update(float time) {
    Grid3D* grid = mesh();
    if (grid == nullptr) {
        return;
    }
    // The phase makes as many full turns as there are waves while time goes from 0 to 1: with 4
    // waves, time 0.25 gives k = 2 pi, the same shape as at the start.
    const float k = kGridPi * time * static_cast<float>(waves) * 2.0f;
    const float a = amplitude * amplitudeRate;
    eachVertex(grid, [&](int32_t, int32_t, Vec3& v) { v.z += std::sin(k + (v.x + v.y) * 0.01f) * a; });
}

Waves3D* Waves3D::clone() const { return create(duration, gridSize, waves, amplitude); }

Liquid* Liquid::create(float duration, const Size& gridSize, uint32_t waves, float amplitude) {
    return autoreleasedIfInitialised(new (std::nothrow) Liquid(), [&](Liquid* action) {
        action->waves = waves;
        action->amplitude = amplitude;
        return action->initWithDuration(duration, gridSize);
    });
}

void Liquid::update(float time) {
    Grid3D* grid = mesh();
    if (grid == nullptr) {
        return;
    }
    const float k = kGridPi * time * static_cast<float>(waves) * 2.0f;
    const float a = amplitude * amplitudeRate;
    const auto columns = static_cast<int32_t>(grid->getGridSize().width);
    const auto rows = static_cast<int32_t>(grid->getGridSize().height);
    // Starting at 1 and stopping before the last index keeps the border still. A 4 x 3 grid moves
    // 3 x 2 = 6 vertices; a grid one cell wide or high moves none.
    for (int32_t i = 1; i < columns; ++i) {
        for (int32_t j = 1; j < rows; ++j) {
            const Vec2 at(static_cast<float>(i), static_cast<float>(j));
            Vec3 v = grid->getOriginalVertex(at);
            v.x += std::sin(k + v.x * 0.01f) * a;
            v.y += std::sin(k + v.y * 0.01f) * a;
            grid->setVertex(at, v);
        }
    }
}

Liquid* Liquid::clone() const { return create(duration, gridSize, waves, amplitude); }

Waves* Waves::create(float duration, const Size& gridSize, uint32_t waves, float amplitude, bool horizontal,
                     bool vertical) {
    return autoreleasedIfInitialised(new (std::nothrow) Waves(), [&](Waves* action) {
        action->waves = waves;
        action->amplitude = amplitude;
        action->horizontal = horizontal;
        action->vertical = vertical;
        return action->initWithDuration(duration, gridSize);
    });
}

void Waves::update(float time) {
    Grid3D* grid = mesh();
    if (grid == nullptr) {
        return;
    }
    const float k = kGridPi * time * static_cast<float>(waves) * 2.0f;
    const float a = amplitude * amplitudeRate;
    eachVertex(grid, [&](int32_t, int32_t, Vec3& v) {
        // The order matters when both flags are set, because y reads the x just changed. With k =
        // pi / 2, a = 10 and a vertex at (0, 0), x becomes 10 and y about 9.95.
        if (vertical) {
            v.x += std::sin(k + v.y * 0.01f) * a;
        }
        if (horizontal) {
            v.y += std::sin(k + v.x * 0.01f) * a;
        }
    });
}

Waves* Waves::clone() const { return create(duration, gridSize, waves, amplitude, horizontal, vertical); }

Shaky3D* Shaky3D::create(float duration, const Size& gridSize, int32_t range, bool shakeZ) {
    return autoreleasedIfInitialised(new (std::nothrow) Shaky3D(), [&](Shaky3D* action) {
        action->range = range;
        action->shakeZ = shakeZ;
        return action->initWithDuration(duration, gridSize);
    });
}

void Shaky3D::update(float) {
    Grid3D* grid = mesh();
    // Doubling in 64 bits cannot overflow, whatever the range. The zero test must come before
    // shake runs, since that takes a remainder by span.
    const int64_t span = int64_t{range} * 2;
    if (grid == nullptr || span == 0) {
        return;
    }
    // The upper end is left out: with range 5 the span is 10, and a remainder of 0 to 9 less 5
    // gives -5 to 4.
    auto shake = [&] { return static_cast<float>(rand() % span - range); };
    eachVertex(grid, [&](int32_t, int32_t, Vec3& v) {
        v.x += shake();
        v.y += shake();
        if (shakeZ) {
            v.z += shake();
        }
    });
}

Shaky3D* Shaky3D::clone() const { return create(duration, gridSize, range, shakeZ); }

Twirl* Twirl::create(float duration, const Size& gridSize, const Vec2& position, uint32_t twirls, float amplitude) {
    return autoreleasedIfInitialised(new (std::nothrow) Twirl(), [&](Twirl* action) {
        action->position = position;
        action->twirls = twirls;
        action->amplitude = amplitude;
        return action->initWithDuration(duration, gridSize);
    });
}

void Twirl::update(float time) {
    Grid3D* grid = mesh();
    if (grid == nullptr) {
        return;
    }
    const float k = kGridPi * time * static_cast<float>(twirls) * 2.0f;
    const Vec2 centre = position;
    eachVertex(grid, [&](int32_t i, int32_t j, Vec3& v) {
        // The distance that sets the angle is counted in cells from the grid's middle, while the
        // rotation is about position in mesh coordinates. Moving the centre shifts the pivot but
        // not which vertices turn most.
        const float dx = static_cast<float>(i) - gridSize.width / 2.0f;
        const float dy = static_cast<float>(j) - gridSize.height / 2.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        // cos(pi / 2 + k) is -sin(k), so the angle starts at about 0 and returns there at time 1.
        // With 1 twirl, amplitude 1, rate 1 and r = 5, time 0.25 gives -0.5 radians.
        const float a = r * std::cos(kGridPi / 2.0f + k) * amplitude * 0.1f * amplitudeRate;
        const float cosine = std::cos(a);
        const float sine = std::sin(a);
        // Both offsets are taken before v.x is overwritten, since the new y needs the old x.
        const float ox = v.x - centre.x;
        const float oy = v.y - centre.y;
        v.x = centre.x + (cosine * ox + sine * oy);
        v.y = centre.y + (cosine * oy - sine * ox);
    });
}

Twirl* Twirl::clone() const { return create(duration, gridSize, position, twirls, amplitude); }

FlipX3D* FlipX3D::create(float duration) {
    return autoreleasedIfInitialised(new (std::nothrow) FlipX3D(),
                                     [&](FlipX3D* action) { return action->initWithSize(Size(1, 1), duration); });
}

// Other sizes are refused because update addresses just the four corner vertices; FlipY3D inherits
// this check.
bool FlipX3D::initWithSize(const Size& size, float duration) {
    return size.width == 1.0f && size.height == 1.0f && initWithDuration(duration, size);
}

void FlipX3D::update(float time) {
    Grid3D* grid = mesh();
    if (grid == nullptr) {
        return;
    }
    const float angle = kGridPi * time;
    const float mz = std::sin(angle);
    const float mx = std::cos(angle / 2.0f);
    const Vec3 far = grid->getOriginalVertex(Vec2(1, 1));
    const Vec3 near = grid->getOriginalVertex(Vec2(0, 0));
    // If x falls as the column index rises, the corners are picked the other way round, so that a
    // and b stay on the low x edge and c and d on the high one.
    const bool normal = far.x > near.x;
    const Vec2 a = normal ? Vec2(0, 0) : Vec2(1, 0);
    const Vec2 b = normal ? Vec2(0, 1) : Vec2(1, 1);
    const Vec2 c = normal ? Vec2(1, 0) : Vec2(0, 0);
    const Vec2 d = normal ? Vec2(1, 1) : Vec2(0, 1);
    const float x = normal ? far.x : near.x;
    // With x = 100 and time 0.5, mx is about 0.707, so diffX is 29.3 and diffZ is 25: the low edge
    // stands at 29.3 and the high one at 70.7. They meet at time 2/3 and have swapped sides at the
    // end.
    const float diffX = x - x * mx;
    const float diffZ = std::fabs(std::floor(x * mz / 4.0f));
    for (const Vec2& at : {a, b}) {
        Vec3 v = grid->getOriginalVertex(at);
        v.x = diffX;
        v.z += diffZ;
        grid->setVertex(at, v);
    }
    for (const Vec2& at : {c, d}) {
        Vec3 v = grid->getOriginalVertex(at);
        v.x -= diffX;
        v.z -= diffZ;
        grid->setVertex(at, v);
    }
}

FlipX3D* FlipX3D::clone() const { return create(duration); }

FlipY3D* FlipY3D::create(float duration) {
    return autoreleasedIfInitialised(new (std::nothrow) FlipY3D(),
                                     [&](FlipY3D* action) { return action->initWithSize(Size(1, 1), duration); });
}

void FlipY3D::update(float time) {
    Grid3D* grid = mesh();
    if (grid == nullptr) {
        return;
    }
    const float angle = kGridPi * time;
    const float mz = std::sin(angle);
    const float my = std::cos(angle / 2.0f);
    const Vec3 far = grid->getOriginalVertex(Vec2(1, 1));
    const Vec3 near = grid->getOriginalVertex(Vec2(0, 0));
    const bool normal = far.y > near.y;
    const Vec2 a = normal ? Vec2(0, 0) : Vec2(0, 1);
    const Vec2 b = normal ? Vec2(0, 1) : Vec2(0, 0);
    const Vec2 c = normal ? Vec2(1, 0) : Vec2(1, 1);
    const Vec2 d = normal ? Vec2(1, 1) : Vec2(1, 0);
    const float y = normal ? far.y : near.y;
    // With y = 80 and time 1/3, my and mz are both about 0.866, so diffY is 10.7 and diffZ is 17:
    // the low edge rises to 10.7 and the high one sinks to 69.3.
    const float diffY = y - y * my;
    const float diffZ = std::fabs(std::floor(y * mz / 4.0f));
    for (const Vec2& at : {a, c}) {
        Vec3 v = grid->getOriginalVertex(at);
        v.y = diffY;
        v.z += diffZ;
        grid->setVertex(at, v);
    }
    for (const Vec2& at : {b, d}) {
        Vec3 v = grid->getOriginalVertex(at);
        v.y -= diffY;
        v.z -= diffZ;
        grid->setVertex(at, v);
    }
}

FlipY3D* FlipY3D::clone() const { return create(duration); }

PageTurn3D* PageTurn3D::create(float duration, const Size& gridSize) {
    return autoreleasedIfInitialised(new (std::nothrow) PageTurn3D(),
                                     [&](PageTurn3D* action) { return action->initWithDuration(duration, gridSize); });
}

GridBase* PageTurn3D::getGrid() {
    Grid3D* grid = Grid3D::create(gridSize, Size::ZERO);
    if (grid != nullptr) {
        grid->setPageTurnMark(true);
    }
    return grid;
}

void PageTurn3D::update(float time) {
    Grid3D* grid = mesh();
    if (grid == nullptr) {
        return;
    }
    // For the first quarter ay stays at -100; then it drops with the square of the time, to
    // -381.25 at time 1.
    const float tt = std::max(0.0f, time - 0.25f);
    const float ay = -100.0f - tt * tt * 500.0f;
    // The square root makes theta fall fast at first, from 90 degrees at time 0 to 45 at time
    // 0.25. At time 0 sinTheta is 1 and the formulas below give x and y back unchanged.
    const float theta = kGridPi / 2.0f - kGridPi / 2.0f * std::sqrt(time);
    const float sinTheta = std::sin(theta);
    const float cosTheta = std::cos(theta);
    eachVertex(grid, [&](int32_t, int32_t, Vec3& v) {
        // As ay is -100 or lower, a vertex with y of 0 or more has a radius of at least 100, so
        // the division by it below is never by zero.
        const float radius = std::sqrt(v.x * v.x + (v.y - ay) * (v.y - ay));
        const float r = radius * sinTheta;
        // A vertex at (300, 0) at time 0.25 has radius 316.2, r 223.6 and beta 1.77, and moves to
        // about (219, 27) with z 27.
        const float beta = std::asin(v.x / radius) / sinTheta;
        const float cosBeta = std::cos(beta);
        v.x = static_cast<double>(beta) <= static_cast<double>(kGridPi) ? r * std::sin(beta) : 0.0f;
        v.y = radius + ay - r * (1.0f - cosBeta) * sinTheta;
        v.z = std::max(r * (1.0f - cosBeta) * cosTheta / 7.0f, 0.5f);
    });
}

PageTurn3D* PageTurn3D::clone() const { return create(duration, gridSize); }

}  // namespace mirel2d
