#pragma once

#include <cstdint>
#include <functional>

#include "engine/mirel2d/mirel/actions/action_grid.h"

namespace mirel2d {

// A page of pageRect curled around a cylinder lying on a fold line from (foldBottomX, 0) to
// (foldTopX, page height): played, paused, resumed, set by percent or dragged by a control point
// from script. It is never done; it advances only while playing and blends its fold towards
// each frame's targets.
class PageTurn3DT62 : public Grid3DAction {
public:
    static PageTurn3DT62* create(const Rect& pageRect, float duration, const Size& gridSize);

    GridBase* getGrid() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float time) override;
    PageTurn3DT62* clone() const override;

    virtual void setReversed(bool value);
    virtual void play();
    virtual void pause() { playing = false; }
    virtual void resume();
    // Outside 0..1 ignored.
    virtual void setPercent(float percent);
    virtual void updatePageVertices();
    void setControlPoint(const Vec2& point);
    void updateControlPoint(const Vec2& point);
    void setLastFrameCallFunc(std::function<void()> function) { lastFrameCallFunc = std::move(function); }
    void clearLastFrameCallFunc() { lastFrameCallFunc = nullptr; }

    bool isPlaying() const { return playing; }
    bool isReversed() const { return reversed; }
    float getFoldBottomX() const { return foldBottomX; }
    float getFoldTopX() const { return foldTopX; }
    float getCurlRadius() const { return curlRadius; }
    const Vec2& getControlPoint() const { return controlPoint; }

private:
    PageTurn3DT62() = default;
    // Moves the value towards the target: at once before any resume, else by the share of the
    // time since it, and only in the direction allowed (0 either way).
    void approach(float* value, float target, int direction) const;

    Rect pageRect;
    bool playing = false;
    bool reversed = false;
    float foldBottomX = 0.0f;
    float foldTopX = 0.0f;
    float curlRadius = 0.0f;
    float maxCurlAngle = 0.0f;
    float initialCurlRadius = 0.0f;
    Vec2 controlPoint;
    float resumeElapsed = 0.0f;
    std::function<void()> lastFrameCallFunc;
};

}  // namespace mirel2d
