/*
 * Implements the whole track interface as a track of no length and no keys that never plays.
 * Setters drop their values, so the getters answer the same before and after them; a double that
 * needs a value to stick must override both sides.
 */
#pragma once

#include "engine/world/sfx/i_track.h"

namespace zubo::world::testing {

// A track that does nothing and answers neutral values; doubles override what they record.
class NullTrack : public ITrack {
public:
    // Counting is inert and GetRefCount stays at 1, so releasing a track never destroys it.
    // Whoever declares the double owns it, and it must outlive the code that holds it.
    void AddRef() override {}
    void Release() override {}
    void SetLocalTransform(const math3d::Transform&) override {}
    // Returns a reference to the member, as GetCurrentTransform does, so it is valid only while
    // the track lives.
    const math3d::Transform& GetLocalTransform() const override { return identity; }
    bool AttachTrack(ITrack*, bool) override { return false; }
    bool DetachTrack(bool) override { return false; }
    ITrack* GetAttachedTrack(bool) const override { return nullptr; }
    bool Play() override { return false; }
    void Pause() override {}
    bool IsPlaying() const override { return false; }
    void Update(float) override {}
    float GetTime() const override { return 0.0f; }
    void SetSpeed(float) override {}
    float GetSpeed() const override { return 1.0f; }
    void SetReverse(bool) override {}
    bool IsReverse() const override { return false; }
    void SetLoop(bool) override {}
    bool IsLoop() const override { return false; }
    float GetDuration() const override { return 0.0f; }
    // Stays false even though the duration is 0, so code waiting for the end of the track never
    // sees it.
    bool IsFinished() const override { return false; }
    void SetRange(float, float) override {}
    void GetRange(float& start, float& end) const override { start = end = 0.0f; }
    void SetAccumulateMask(uint16_t) override {}
    uint16_t GetAccumulateMask() const override { return 0; }
    void SetPRS(const Vector3*, const math3d::Matrix3*, const Vector3*) override {}
    void SetTransform(const math3d::Transform&) override {}
    // Reports success but writes none of the three outputs, so a caller must have set them
    // beforehand. GetTransform, in contrast, does fill its matrix.
    bool GetPRS(Vector3*, math3d::Matrix3*, Vector3*) const override { return true; }
    const math3d::Transform& GetCurrentTransform() const override { return identity; }
    bool GetTransform(Matrix& out, bool) const override {
        out = Matrix();
        return true;
    }
    // An empty string, not null, so callers can read it without a check.
    const char* GetName() const override { return ""; }
    void SetName(const char*) override {}
    const char* GetFileName() const override { return ""; }
    void GetKeyTransform(Matrix& out, uint16_t) const override { out = Matrix(); }
    uint16_t GetKeyCount() const override { return 0; }
    void BuildSpline() override {}
    void SetKeyTransform(uint16_t, const Matrix&, uint32_t) override {}
    // The refusal leaves the index output unwritten.
    bool AddKey(float, uint16_t&) override { return false; }
    void RemoveKey(uint16_t) override {}
    bool SetKeyTime(uint16_t, float) override { return false; }
    float GetKeyTime(uint16_t) const override { return 0.0f; }
    // With a key count of 0 there is no key to name, hence -1 for every time.
    int16_t GetKeyIndex(float) const override { return -1; }
    void SetDuration(float) override {}
    int32_t GetSplineType() const override { return -1; }
    void SetSplineType(int32_t) override {}
    int32_t GetRefCount() const override { return 1; }
    bool Advance(float) override { return false; }
    uint32_t GetType() const override { return 0; }
    bool IsChainStatic() const override { return false; }

protected:
    // Protected, so a NullTrack cannot be declared by itself or deleted through a NullTrack
    // pointer; only a derived double can be.
    ~NullTrack() override = default;

private:
    math3d::Transform identity;
};

}  // namespace zubo::world::testing
