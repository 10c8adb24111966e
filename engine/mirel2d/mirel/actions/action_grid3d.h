#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/actions/action_grid.h"

// The effects on a connected mesh. Each frame is a function of the time and the undistorted
// vertices; k = pi x time x count x 2 and A = amplitude x amplitudeRate below.
namespace mirel2d {

// Waves along z: z += sin(k + (x + y) / 100) A.
class Waves3D : public Grid3DAction {
public:
    static Waves3D* create(float duration, const Size& gridSize, uint32_t waves, float amplitude);
    float getAmplitude() const { return amplitude; }
    void setAmplitude(float value) { amplitude = value; }
    float getAmplitudeRate() const { return amplitudeRate; }
    void setAmplitudeRate(float value) { amplitudeRate = value; }
    void update(float time) override;
    Waves3D* clone() const override;

private:
    Waves3D() = default;

    uint32_t waves = 0;
    float amplitude = 0.0f;
    float amplitudeRate = 1.0f;
};

// The inner vertices sway in x and y.
class Liquid : public Grid3DAction {
public:
    static Liquid* create(float duration, const Size& gridSize, uint32_t waves, float amplitude);
    float getAmplitude() const { return amplitude; }
    void setAmplitude(float value) { amplitude = value; }
    float getAmplitudeRate() const { return amplitudeRate; }
    void setAmplitudeRate(float value) { amplitudeRate = value; }
    void update(float time) override;
    Liquid* clone() const override;

private:
    Liquid() = default;

    uint32_t waves = 0;
    float amplitude = 0.0f;
    float amplitudeRate = 1.0f;
};

// Sways x by y (vertical) and then y by the new x (horizontal).
class Waves : public Grid3DAction {
public:
    static Waves* create(float duration, const Size& gridSize, uint32_t waves, float amplitude, bool horizontal,
                         bool vertical);
    float getAmplitude() const { return amplitude; }
    void setAmplitude(float value) { amplitude = value; }
    float getAmplitudeRate() const { return amplitudeRate; }
    void setAmplitudeRate(float value) { amplitudeRate = value; }
    void update(float time) override;
    Waves* clone() const override;

private:
    Waves() = default;

    uint32_t waves = 0;
    float amplitude = 0.0f;
    float amplitudeRate = 1.0f;
    bool vertical = false;
    bool horizontal = false;
};

// Every vertex moved by the toolkit's generator within the range (z too with shakeZ); range 0
// leaves the mesh as it is.
class Shaky3D : public Grid3DAction {
public:
    static Shaky3D* create(float duration, const Size& gridSize, int32_t range, bool shakeZ);
    void update(float time) override;
    Shaky3D* clone() const override;

private:
    Shaky3D() = default;

    int32_t range = 0;
    bool shakeZ = false;
};

// Turns the mesh about a centre, more the further a vertex is from the grid's middle.
class Twirl : public Grid3DAction {
public:
    static Twirl* create(float duration, const Size& gridSize, const Vec2& position, uint32_t twirls, float amplitude);
    const Vec2& getPosition() const { return position; }
    void setPosition(const Vec2& value) { position = value; }
    float getAmplitude() const { return amplitude; }
    void setAmplitude(float value) { amplitude = value; }
    float getAmplitudeRate() const { return amplitudeRate; }
    void setAmplitudeRate(float value) { amplitudeRate = value; }
    void update(float time) override;
    Twirl* clone() const override;

private:
    Twirl() = default;

    Vec2 position;
    uint32_t twirls = 0;
    float amplitude = 0.0f;
    float amplitudeRate = 1.0f;
};

// Turns a 1 x 1 grid half a turn about its vertical axis.
class FlipX3D : public Grid3DAction {
public:
    static FlipX3D* create(float duration);
    // Only a 1 x 1 grid.
    virtual bool initWithSize(const Size& gridSize, float duration);
    void update(float time) override;
    FlipX3D* clone() const override;

protected:
    FlipX3D() = default;
};

// Turns a 1 x 1 grid half a turn about its horizontal axis.
class FlipY3D : public FlipX3D {
public:
    static FlipY3D* create(float duration);
    void update(float time) override;
    FlipY3D* clone() const override;

private:
    FlipY3D() = default;
};

// A page curling off the window's lower right corner, on a window-sized grid.
class PageTurn3D : public Grid3DAction {
public:
    static PageTurn3D* create(float duration, const Size& gridSize);
    GridBase* getGrid() override;
    void update(float time) override;
    PageTurn3D* clone() const override;

private:
    PageTurn3D() = default;
};

}  // namespace mirel2d
