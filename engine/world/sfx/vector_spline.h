#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// A key-framed 3-float channel over time (the caller's unit; the spline track's milliseconds): its keys
// stay sorted by time through every operation, and a closed spline keeps its first and last values
// equal. The kinds interpolate linearly (CVectorSplineDataLine) or along a cubic Hermite curve whose
// tangents they compute from the keys (CVectorSplineDataTNS). Owned by its maker.
class CVectorSplineBaseData {
public:
    enum Kind : int32_t { kLine = 0, kTNS = 1, kBase = 2 };

    struct Key {
        float time = 0.0f;
        Vector3 value;
        Vector3 tangent;
    };

    virtual ~CVectorSplineBaseData() = default;

    // A key at the time, or the value of a key already there.
    virtual void AddKey(float time, const Vector3& value) {}
    virtual void SetKeyValue(size_t index, const Vector3& value);
    virtual void InsertKey(float time, const Vector3& value) {}
    // Moves the key of exactly that time to the new one, which takes its sorted place.
    virtual void SetKeyTime(float time, float newTime);
    // The value at the time (clamped to the first and last keys); false, out untouched, without keys.
    virtual bool GetValue(Vector3& out, float time) const = 0;
    virtual void CalcTangents() {}
    // Every key time times the factor; the end time becomes the last key's.
    virtual void ScaleTime(float factor);
    // Every key value times the factor; the tangents stay as they are.
    virtual void ScaleValue(float factor);

    // -2 without keys, -1 before the first, else the last key whose time is not after the time.
    int32_t FindKey(float time) const;
    bool GetKey(size_t index, float& time, Vector3& value) const;
    bool RemoveKey(float time);
    // Closing copies the first key's value onto the last.
    void SetClosed(bool closed);

    int32_t GetKind() const { return kind; }
    size_t GetKeyCount() const { return keys.size(); }
    const Key& KeyAt(size_t index) const { return keys[index]; }
    float GetEndTime() const { return endTime; }
    bool IsClosed() const { return closed; }

protected:
    explicit CVectorSplineBaseData(int32_t kind) : kind(kind) {}

    // The insertion common to the kinds; the first key sets (TNS) or raises (Line) the end time.
    void Insert(float time, const Vector3& value, bool firstSetsEnd);
    // Writes the value into the first and the last key of a closed spline.
    void MirrorEnds(const Vector3& value);
    // The value between keys idx and idx + 1, or at the ends; false without keys.
    template <typename Blend>
    bool Interpolate(Vector3& out, float time, const Blend& blend) const;

    int32_t kind;
    std::vector<Key> keys;
    float endTime = 0.0f;
    bool closed = false;
};

class CVectorSplineDataLine final : public CVectorSplineBaseData {
public:
    CVectorSplineDataLine() : CVectorSplineBaseData(kLine) {}

    void AddKey(float time, const Vector3& value) override { InsertKey(time, value); }
    void InsertKey(float time, const Vector3& value) override { Insert(time, value, false); }
    bool GetValue(Vector3& out, float time) const override;
};

class CVectorSplineDataTNS final : public CVectorSplineBaseData {
public:
    CVectorSplineDataTNS() : CVectorSplineBaseData(kTNS) {}

    void AddKey(float time, const Vector3& value) override { InsertKey(time, value); }
    void SetKeyValue(size_t index, const Vector3& value) override;
    void InsertKey(float time, const Vector3& value) override { Insert(time, value, true); }
    // A closed spline of at least 3 keys wraps the time by its end time first.
    bool GetValue(Vector3& out, float time) const override;
    void CalcTangents() override;

    // One relaxation pass over the tangents, from the tangents as they stood before it.
    void SmoothTangents();
    // The natural tangents leaving and arriving at a key.
    Vector3 GetStartTangent(size_t index) const;
    Vector3 GetEndTangent(size_t index) const;

private:
    Vector3 DirectionTangent(size_t after, size_t at, size_t before) const;
};

// A new spline of the kind (0 Line, 1 TNS) without keys; null for any other kind.
std::unique_ptr<CVectorSplineBaseData> CreateVectorSpline(int32_t kind);

}  // namespace zubo::world
