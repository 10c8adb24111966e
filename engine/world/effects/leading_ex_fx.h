#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/rect.h"
#include "engine/math3d/vector3.h"
#include "engine/world/effects/leading_fx_base.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

class ITrack;

// Strands that travel from the effect to its end point (kind 8): each follows the shape of a track laid
// around the start-to-end axis at its own angle, perturbed by value noise and shake, its offset faded
// in and out near both ends, drawn as a chain of camera-facing quads.
class LeadingExFx final : public LeadingFxBase {
public:
    // Bytes of one vertex: position, normal, colour, texture coordinates.
    static constexpr uint32_t kVertexBytes = 36;
    // Bounds on what a description may ask for: points per path, strands alive, points per strand.
    static constexpr uint32_t kMaxPloyCount = 1000;
    static constexpr uint32_t kMaxStrands = 1024;
    static constexpr uint32_t kMaxStrandPoints = 1365;

    struct Strand {
        float trackScale = 1.0f;
        uint32_t repeat = 1;
        float length = 0.0f;
        float speed = 0.0f;
        float size = 0.0f;
        float angle = 0.0f;
        float age = 0.0f;
        float totalTime = 0.0f;
        int32_t noiseSeed = -1;
        int32_t shakeSeed = -1;
        // Each point's position along the path, 1.0 at the end.
        std::vector<float> points;
        uint32_t first = 0;
        uint32_t last = 0;
        uint32_t capacity = 0;
        int32_t next = -1;
    };
    // Two colours (A's end, B's end), corners A - side, A + side, B - side, B + side, their (u, v).
    struct Quad {
        uint32_t colors[2];
        Vector3 corners[4];
        float uv[4][2];
    };

    LeadingExFx() : LeadingFxBase(8) {}

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void SetActive(bool on) override;
    void Restart() override;
    void Shutdown(bool directly) override;
    void SetCurTime(float seconds) override;
    uint32_t GetMemSize() const override;
    void ReleaseResources() override;
    void OnExpire() override;
    void UpdateFrame() override;
    // The strands' quad chains, in world space.
    void Render(render::ISceneContext& queue, bool visible) override;

    // The two smooth noise values at a position along the noise cells (path position x density x
    // length / 100) for a seed.
    static void Noise(int32_t seed, float cellPosition, float out[2]);
    // The strand's point at a path position, in the world.
    Vector3 PointAt(const Strand& strand, float t, const Vector3& start, const Vector3& direction, float length,
                    const Vector3& side, const Vector3& up) const;
    // The quads of every live strand this frame; none when start and end meet or without a track.
    void BuildQuads(std::vector<Quad>& out, const math3d::_Rect<float>& textureRect) const;
    // Six vertices a quad.
    static void WriteQuads(const std::vector<Quad>& quads, void* vertices);

    uint32_t GetPoolSize() const { return static_cast<uint32_t>(pool.size()); }
    uint32_t GetLiveCount() const { return liveCount; }
    float GetLastEmissionTime() const { return lastEmission; }
    float GetStartAngle() const { return startAngle; }
    float GetEndAngle() const { return endAngle; }
    float GetFadeInTime() const { return fadeInTime; }
    float GetFadeOutTime() const { return fadeOutTime; }
    uint32_t GetRepeatMin() const { return repeatMin; }
    uint32_t GetRepeatMax() const { return repeatMax; }
    const std::vector<Vector3>& GetTrackSamples() const { return trackSamples; }
    // Live strands from the oldest.
    std::vector<const Strand*> GetLiveStrands() const;

private:
    ~LeadingExFx() override;
    void UpdateBoundsRadius() override;
    void Emit();
    void Age(Strand& strand, float dt);
    void FreeStrand(int32_t index, int32_t previous);
    void ClearStrands();
    uint32_t ColorFromTable(float fraction) const;
    Vector3 SampleTrack(float fraction) const;
    float Random(float min, float max) const;
    uint32_t RandomInt(uint32_t min, uint32_t maxInclusive) const;
    float InitialEmissionTime(float at) const;

    float perSecond = 1.0f;
    bool emitAtBegin = false;
    bool smoothShutdown = false;
    uint32_t movement = 0;
    ITrack* track = nullptr;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float noiseScale = 0.0f;
    float noiseDensity = 0.0f;
    float lifeMin = 3.0f;
    float lifeMax = 3.0f;
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;
    float sizeMax = 1.0f;
    float sizeMin = 1.0f;
    float trackScaleMax = 1.0f;
    float trackScaleMin = 1.0f;
    uint32_t repeatMax = 1;
    uint32_t repeatMin = 1;
    float lengthMin = 0.5f;
    float lengthMax = 1.5f;
    uint32_t ployCount = 50;
    float step = 0.02f;
    float shake = 0.0f;
    bool shakeSharp = true;
    uint32_t textureRotation = 0;
    uint32_t textureStyle = 0;
    float lenUvScale = 0.02f;
    uint32_t colorType = 0;
    math3d::ColorCurve color;
    std::vector<uint32_t> colorTable;
    std::vector<Vector3> trackSamples;
    std::vector<Strand> pool;
    int32_t freeHead = -1;
    int32_t liveHead = -1;
    int32_t liveTail = -1;
    uint32_t liveCount = 0;
    float lastEmission = 0.0f;
    // This frame's quads, kept so frames reuse the room.
    std::vector<Quad> frameQuads;
};

}  // namespace zubo::world
