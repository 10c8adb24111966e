#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_grid.h"

// The effects on separate tiles, each frame a function of the time and the undistorted corners.
namespace mirel2d {

// Tiles go to the places of a shuffled order, seeded unless the seed is all ones.
class ShuffleTiles : public TiledGrid3DAction {
public:
    static ShuffleTiles* create(float duration, const Size& gridSize, uint32_t seed);
    // Where the tile at the position goes, less the position.
    Size getDelta(const Size& position) const;
    void startWithTarget(Node* target) override;
    void update(float time) override;
    ShuffleTiles* clone() const override;

private:
    struct Tile {
        Vec2 position;
        Vec2 startPosition;
        Size delta;
    };

    ShuffleTiles() = default;

    uint32_t seed = 0;
    std::vector<uint32_t> tilesOrder;
    std::vector<Tile> tileRecords;
};

// Tiles shrink away from the bottom left towards the top right as time goes on.
class FadeOutTRTiles : public TiledGrid3DAction {
public:
    static FadeOutTRTiles* create(float duration, const Size& gridSize);
    // 0 turns the tile off, 1 or more leaves it whole, between shrinks it.
    virtual float testFunc(const Size& position, float time);
    virtual void transformTile(const Vec2& position, float distance);
    void turnOnTile(const Vec2& position);
    void turnOffTile(const Vec2& position);
    void update(float time) override;
    FadeOutTRTiles* clone() const override;

protected:
    FadeOutTRTiles() = default;
};

// From the top right towards the bottom left.
class FadeOutBLTiles : public FadeOutTRTiles {
public:
    static FadeOutBLTiles* create(float duration, const Size& gridSize);
    float testFunc(const Size& position, float time) override;
    FadeOutBLTiles* clone() const override;

private:
    FadeOutBLTiles() = default;
};

// Rows shrink upwards.
class FadeOutUpTiles : public FadeOutTRTiles {
public:
    static FadeOutUpTiles* create(float duration, const Size& gridSize);
    float testFunc(const Size& position, float time) override;
    void transformTile(const Vec2& position, float distance) override;
    FadeOutUpTiles* clone() const override;

protected:
    FadeOutUpTiles() = default;
};

// Rows shrink downwards.
class FadeOutDownTiles : public FadeOutUpTiles {
public:
    static FadeOutDownTiles* create(float duration, const Size& gridSize);
    float testFunc(const Size& position, float time) override;
    FadeOutDownTiles* clone() const override;

private:
    FadeOutDownTiles() = default;
};

// Tiles turn off one after another in a shuffled order.
class TurnOffTiles : public TiledGrid3DAction {
public:
    static TurnOffTiles* create(float duration, const Size& gridSize);
    static TurnOffTiles* create(float duration, const Size& gridSize, uint32_t seed);
    void turnOnTile(const Vec2& position);
    void turnOffTile(const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    TurnOffTiles* clone() const override;

private:
    TurnOffTiles() = default;

    uint32_t seed = 0;
    std::vector<uint32_t> tilesOrder;
};

// Tiles jump in z, neighbours in turn.
class JumpTiles3D : public TiledGrid3DAction {
public:
    static JumpTiles3D* create(float duration, const Size& gridSize, uint32_t numberOfJumps, float amplitude);
    float getAmplitude() const { return amplitude; }
    void setAmplitude(float value) { amplitude = value; }
    float getAmplitudeRate() const { return amplitudeRate; }
    void setAmplitudeRate(float value) { amplitudeRate = value; }
    void update(float time) override;
    JumpTiles3D* clone() const override;

private:
    JumpTiles3D() = default;

    uint32_t jumps = 0;
    float amplitude = 0.0f;
    float amplitudeRate = 1.0f;
};

// Rows slide out sideways, every other one the other way, by the window's width.
class SplitRows : public TiledGrid3DAction {
public:
    static SplitRows* create(float duration, uint32_t rows);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    SplitRows* clone() const override;

private:
    SplitRows() = default;

    uint32_t rows = 0;
    Size winSize;
};

// Columns slide out up and down by the window's height.
class SplitCols : public TiledGrid3DAction {
public:
    static SplitCols* create(float duration, uint32_t cols);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    SplitCols* clone() const override;

private:
    SplitCols() = default;

    uint32_t cols = 0;
    Size winSize;
};

}  // namespace mirel2d
