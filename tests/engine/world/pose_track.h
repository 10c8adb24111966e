/*
 * Supplies a track stub that returns a fixed pose and notes how it was driven, and a factory that
 * hands such tracks out and keeps them for inspection. Tests read and set the public fields
 * directly.
 */
#pragma once

#include <deque>
#include <string>

#include "engine/world/interface/i_world_units.h"
#include "tests/engine/world/null_track.h"
#include "tests/engine/world/recording_units.h"

namespace zubo::world::testing {

// A track that always samples one pose and counts its references.
class PoseTrack final : public NullTrack {
public:
    void AddRef() override { ++references; }
    // Only counts down and never deletes, so a test can still check the count after the last
    // release.
    void Release() override { --references; }
    void SetLocalTransform(const math3d::Transform& value) override { base = value; }
    const math3d::Transform& GetLocalTransform() const override { return base; }
    bool Play() override {
        playing = true;
        return true;
    }
    void Pause() override { playing = false; }
    void Update(float time) override { updatedAt = time; }
    float GetSpeed() const override { return 1.0f; }
    // Either output may be null. The rotation matrix is left untouched, so a caller must not
    // expect it to be filled.
    bool GetPRS(Vector3* outPosition, math3d::Matrix3*, Vector3* outScale) const override {
        if (outPosition != nullptr)
            *outPosition = position;
        if (outScale != nullptr)
            *outScale = scale;
        return true;
    }
    const math3d::Transform& GetCurrentTransform() const override { return base; }
    int32_t GetRefCount() const override { return references; }
    bool Advance(float) override { return true; }
    void SetSpeed(float value) override { speed = value; }
    float GetDuration() const override { return duration; }

    // Starts at one, the reference held by whoever created the track.
    int32_t references = 1;
    bool playing = false;
    // Stays negative until Update first stores a time.
    float updatedAt = -1.0f;
    float speed = 1.0f;
    float duration = 1000.0f;
    Vector3 position{1.0f, 2.0f, 3.0f};
    Vector3 scale{2.0f, 2.0f, 2.0f};
    math3d::Transform base;
};

// Makes a pose track for every path but "missing.trk".
class PoseTrackFactory final : public Recorded<ITrackFactory> {
public:
    explicit PoseTrackFactory(Journal& journal) : Recorded(journal, "TrackFactory") {}
    TrackData* LoadTrack(uint32_t) override { return nullptr; }
    TrackData* LoadTrack(const char*) override { return nullptr; }
    ITrack* CreateTrack(const char* path) override {
        return std::string(path) == "missing.trk" ? nullptr : &made.emplace_back();
    }
    ITrack* CreateTrackOfKind(uint32_t) override { return nullptr; }

    // A deque keeps its elements in place as it grows at the end, so track pointers handed out
    // earlier stay valid.
    std::deque<PoseTrack> made;
};

}  // namespace zubo::world::testing
