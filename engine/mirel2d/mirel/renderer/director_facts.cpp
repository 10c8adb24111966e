/*
 * Holds two replaceable callbacks, one for the director's facts and one for camera depth, and
 * answers from defaults while a callback is empty.
 */
#include "engine/mirel2d/mirel/renderer/director_facts.h"

#include <utility>

namespace mirel2d {
namespace {

DirectorFactsSource& Source() {
    static DirectorFactsSource source;
    return source;
}

CameraDepthSource& DepthSource() {
    static CameraDepthSource source;
    return source;
}

}  // namespace

// m[14] is the z translation, so without a source a position at z -5 has depth 5.
float cameraDepthOf(const Mat4& modelView) { return DepthSource() ? DepthSource()(modelView) : -modelView.m[14]; }

void setCameraDepthSource(CameraDepthSource source) { DepthSource() = std::move(source); }

DirectorFacts currentDirectorFacts() { return Source() ? Source()() : DirectorFacts{}; }

void setDirectorFactsSource(DirectorFactsSource source) { Source() = std::move(source); }

}  // namespace mirel2d
