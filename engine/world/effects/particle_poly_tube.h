#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math3d/vector3.h"
#include "engine/world/effects/particle_poly.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::world {

// Particles that leave trails (effect kind 3): every particle keeps the positions it passed at a fixed
// step in a ring of its slot, and the effect draws each trail as a textured ribbon from the particle
// back through its points, all of them in one vertex block of the shared pools. The rings are one
// buffer allocated once with the storage. Main thread.
class ParticlePolyTube : public ParticlePoly {
public:
    struct TrailPoint {
        Vector3 position;
        // From this point to the one recorded before it.
        float segmentLength = 0.0f;
    };
    // A slot's trail: its ring of steps points, the newest first, count of them kept.
    struct Trail {
        uint32_t newest = 0;
        uint32_t count = 0;
        float stepTimer = 0.0f;
        // The kept segments' lengths together, the oldest point's excluded.
        float totalLength = 0.0f;
        float halfWidth = 0.0f;
    };
    // One quad of a ribbon.
    struct Segment {
        uint32_t startColor = 0;
        uint32_t endColor = 0;
        // The start corners (centre - width, centre + width), then the end corners.
        Vector3 startMinus, startPlus, endMinus, endPlus;
        // u, v of start -, start +, end -, end +.
        std::array<float, 8> uv{};
    };
    static_assert(sizeof(Segment) == 88);

    static constexpr int32_t kTubeFormat = 0;
    static constexpr uint32_t kVertexStride = 36;
    static constexpr int32_t kVerticesPerSegment = 6;
    // A trail longer than one pool can draw never shows: longer steps are cut to this.
    static constexpr int32_t kStepLimit = 8192 / kVerticesPerSegment;
    // The rings of all slots together.
    static constexpr int64_t kTrailPointLimit = int64_t{1} << 20;

    ParticlePolyTube();
    ~ParticlePolyTube() override;
    static ParticlePolyTube* Create();

    // The emitter's initialisation, the trail settings, the drawing and the rings; false (logged) for
    // steps or a step time not above 0, rings beyond their limit or a missing texture.
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity, float timeOffset) override;
    void OnParticleDead(Particle& particle) override;
    // The emitter's update, then the trails over the frame's time.
    void UpdateFrame() override;
    void ReleaseResources() override;
    uint32_t GetMemSize() const override;
    float GetParticleExtent() const override { return maxHalfWidth; }
    // The particles and their trails, grown by the widest half width.
    void UpdateBoundingBox() override;
    void Render(render::ISceneContext& queue, bool visible) override;

    // Adds dt to every live particle's step timer and records at most one point a particle.
    void RecordTrails(float dt);
    const Trail& GetTrail(const Particle& particle) const;
    // Point k of the particle's trail, 0 the newest.
    const TrailPoint& GetPoint(const Particle& particle, uint32_t k) const;
    // The points of every live particle's trail.
    int64_t GetTotalPoints() const { return totalPoints; }
    // One segment a point of the particle's trail into out; the camera's forward axis turns the
    // camera-facing ribbons. The number written.
    uint32_t BuildSegments(const Particle& particle, const Vector3& cameraForward, Segment* out) const;
    // Six vertices of the segment, triangles (start -, start +, end -) and (end -, start +, end +).
    static void WriteSegmentVertices(const Segment& segment, uint8_t* out);
    // Every live particle's segments as those two make them, written as vertices in one pass, at most
    // limit segments. The number written.
    int64_t WriteTrailVertices(const Vector3& cameraForward, uint8_t* out, int64_t limit) const;
    const std::vector<uint32_t>& GetBakedTrailColors() const { return trailColors; }
    const std::vector<float>& GetBakedTrailWidths() const { return trailWidths; }

    int32_t steps = 5;
    float stepTime = 0.1667f;
    // 0 the width curve over the particle's life, 1 along the trail.
    int32_t tubeScaleStyle = 0;
    math3d::Curve tubeWidth;
    // 0 facing the camera, 1 spread along the fixed direction.
    int32_t tubeDirType = 0;
    Vector3 fixedDirection{0.0f, 1.0f, 0.0f};
    // 0 the effect colour over its time, 1 the colour curve over the particle's life, 2 along the trail.
    int32_t tubeColorType = 1;
    math3d::ColorCurve tubeColor;
    // 0 to 3: 0, 90, 180 and 270 degrees.
    int32_t textureTurn = 0;

protected:
    template <typename, uint32_t, size_t>
    friend class zubo::BlockPool;

    void Destroy() override;

private:
    struct FillConstants;

    size_t SlotOf(const Particle& particle) const;
    void ReleaseTrails();
    // The frame rectangle (left, top, right, bottom) in the atlas area at the particle's age.
    std::array<float, 4> GetFrameRect(const Particle& particle) const;
    FillConstants GetFillConstants(const Vector3& cameraForward) const;
    // The particle's segments, each handed to emit once it is final; the number of them.
    template <typename Sink>
    uint32_t WalkTrail(const Particle& particle, const FillConstants& constants, Sink&& emit) const;

    std::vector<TrailPoint> points;
    std::vector<Trail> trails;
    int64_t totalPoints = 0;
    float maxHalfWidth = 0.0f;
    std::vector<uint32_t> trailColors;
    std::vector<float> trailWidths;
    bool refusedBlockLogged = false;
};

}  // namespace zubo::world
