#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/world/sfx/quaternion_spline.h"
#include "engine/world/sfx/track_base.h"
#include "engine/world/sfx/vector_spline.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class TrackSampled;

// Moves an object along key-framed splines: a vector spline for the position (cubic Hermite unless the
// file says linear), squad-interpolated rotation keys and a linear spline for the scale. Its keys come
// from the XML form of a track file or are edited one by one; its key-time list holds the distinct times
// of all three channels (at most 65535), ascending. The factory bakes a loaded one into a sampled track.
// Main thread.
class TrackSpline final : public TrackBase {
public:
    static constexpr size_t kMaxKeys = 0xFFFF;
    // The longest bake step: a slow frame bakes no coarser track.
    static constexpr float kLongestBakeStep = 33.33f;

    TrackSpline();

    bool Load(const char* path) override;
    // A sampled track of the splines' values every frame time over the span, with one reference for the
    // caller; null, logged, for a spline without key times.
    TrackSampled* Bake();
    TrackBase* Convert() override;

    void GetKeyTransform(Matrix& out, uint16_t index) const override;
    uint16_t GetKeyCount() const override { return static_cast<uint16_t>(keyTimes.size()); }
    void BuildSpline() override;
    void SetKeyTransform(uint16_t index, const Matrix& m, uint32_t parts) override;
    // False for a new time beyond the 65535 a key index can name.
    bool AddKey(float time, uint16_t& index) override;
    void RemoveKey(uint16_t index) override;
    bool SetKeyTime(uint16_t index, float time) override;
    float GetKeyTime(uint16_t index) const override;
    int16_t GetKeyIndex(float time) const override;
    void SetDuration(float duration) override { SetClockLength(duration); }
    int32_t GetSplineType() const override { return positions->GetKind(); }
    void SetSplineType(int32_t type) override;

    bool IsSplineLoop() const { return loop != 0; }
    float GetSpan() const { return span; }
    const CVectorSplineBaseData& GetPositions() const { return *positions; }
    const CQuaternionSplineData& GetRotations() const { return rotations; }
    const CVectorSplineBaseData& GetScales() const { return *scales; }

protected:
    void ComputePose() override;

private:
    // The splines' values at the time; what a channel lacks stays the identity's.
    void ValuesAt(float time, Vector3& position, Quaternion& rotation, Vector3& scale) const;
    // The clock's time wrapped (loop) or played there and back (tran_type 1) onto the span.
    float SplineTime() const;
    bool ReadDocument(utils::IXmlDoc& root, const char* path);
    // The keys of one list: each "key_%u" child's "time" and its value.
    template <typename ReadKey>
    bool ReadKeys(utils::IXmlDoc& list, const ReadKey& read);

    std::unique_ptr<CVectorSplineBaseData> positions;
    CQuaternionSplineData rotations;
    std::unique_ptr<CVectorSplineBaseData> scales;
    std::vector<float> keyTimes;
    float span = 0.0f;
    uint8_t loop = 0;
};

}  // namespace zubo::world
