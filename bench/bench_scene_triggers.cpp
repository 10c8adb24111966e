// The scene's UpdateTriggers over 1,000 box and sphere triggers (turned, scaled, no events) against an
// Eigen loop of the same point transforms: each zone's inverse affine applied to the tracked point, the
// unit box or sphere test and the same inside bookkeeping.
#include <benchmark/benchmark.h>

#include <Eigen/Geometry>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_trigger.h"

namespace {

// Times Scene::UpdateTriggers and a hand-written Eigen loop over the same seeded zones and points.
// Zones() feeds both sides: SceneOf() writes the zones out as XML and loads them into a scene,
// while BM_EigenZoneLoop inverts the matrix that Affine() builds for each zone. Both loops then
// walk the list from Points() and keep inside flags from one update to the next, so the order of
// the points affects the work. Each reports "active", the share of updates that ended with an
// active trigger, as a check that the two sides agree.
constexpr int kTriggers = 1000;
constexpr int kPoints = 256;

// The axis need not have unit length, since Affine() normalises it; its y is always 1, so it can't
// be a zero vector.
struct Zone {
    float position[3];
    float angle;
    float axis[3];
    float scale;
    bool sphere;
};

std::vector<Zone> Zones() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-200.0f, 200.0f), unit(-1.0f, 1.0f), size(2.0f, 40.0f);
    std::vector<Zone> zones;
    for (int i = 0; i < kTriggers; ++i) {
        // Braced initialisers run left to right, so the draws always go to position, angle, axis
        // and size in that order. Angles are radians from -3 to 3, and odd indices are spheres,
        // which gives 500 of each shape.
        Zone zone{{place(random), place(random) * 0.1f, place(random)},
                  unit(random) * 3.0f,
                  {unit(random), 1.0f, unit(random)},
                  size(random),
                  (i % 2) != 0};
        zones.push_back(zone);
    }
    return zones;
}

// Maps the zone's unit shape to world space. Each call multiplies on the right, so a point is
// scaled first, then turned, then moved: at scale 10 the box reaches 5 units from its centre and
// the sphere 10.
Eigen::Affine3f Affine(const Zone& zone) {
    Eigen::Affine3f affine = Eigen::Affine3f::Identity();
    affine.translate(Eigen::Vector3f(zone.position[0], zone.position[1], zone.position[2]));
    affine.rotate(
        Eigen::AngleAxisf(zone.angle, Eigen::Vector3f(zone.axis[0], zone.axis[1], zone.axis[2]).normalized()));
    affine.scale(zone.scale);
    return affine;
}

// The seed is fixed, so both benchmarks walk the same 256 points.
std::vector<Eigen::Vector3f> Points() {
    std::mt19937 random(12);
    std::uniform_real_distribution<float> place(-200.0f, 200.0f);
    std::vector<Eigen::Vector3f> points;
    for (int i = 0; i < kPoints; ++i)
        points.emplace_back(place(random), place(random) * 0.1f, place(random));
    return points;
}

// The zones as a "Triggers" section; "rot" holds the engine's rows, the transpose of Eigen's columns.
std::unique_ptr<zubo::world::Scene> SceneOf(const std::vector<Zone>& zones) {
    std::string text = "<R><Triggers>";
    // Fifteen numbers of at most 15 characters each, plus the markup, stay well under 512.
    char buffer[512];
    for (const Zone& zone : zones) {
        // The linear part is rotation times uniform scale; dividing leaves the pure rotation, as
        // the scale goes into its own attribute.
        const Eigen::Matrix3f r = Affine(zone).linear() / zone.scale;
        // Nine significant digits are enough to restore a float exactly, so the text form adds no
        // rounding of its own.
        std::snprintf(buffer, sizeof(buffer),
                      "<t zone_type=\"%d\" pos=\"%.9g,%.9g,%.9g\" scale=\"%.9g,%.9g,%.9g\" "
                      "rot=\"%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g\"/>",
                      zone.sphere ? 2 : 1, zone.position[0], zone.position[1], zone.position[2], zone.scale, zone.scale,
                      zone.scale, r(0, 0), r(1, 0), r(2, 0), r(0, 1), r(1, 1), r(2, 1), r(0, 2), r(1, 2), r(2, 2));
        text += buffer;
    }
    text += "</Triggers></R>";
    auto scene = std::make_unique<zubo::world::Scene>(1, 2, 3);
    zubo::utils::XmlDocHandle doc;
    doc.CreateTextDoc();
    // A failed parse leaves the scene without triggers, which BM_UpdateTriggers catches by their
    // count.
    if (doc->ParseText(text.c_str()))
        scene->LoadTriggers(*doc.Get(), nullptr);
    return scene;
}

void BM_UpdateTriggers(benchmark::State& state) {
    const std::vector<Zone> zones = Zones();
    std::unique_ptr<zubo::world::Scene> scene = SceneOf(zones);
    if (scene->GetTriggers().size() != kTriggers) {
        state.SkipWithError("the triggers did not load");
        return;
    }
    const std::vector<Eigen::Vector3f> points = Points();
    size_t next = 0;
    int64_t inside = 0;
    for (auto _ : state) {
        const Eigen::Vector3f& p = points[next++ % kPoints];
        scene->UpdateTriggers({p.x(), p.y(), p.z()});
        inside += scene->GetActiveTrigger() != nullptr ? 1 : 0;
    }
    benchmark::DoNotOptimize(inside);
    state.counters["active"] = static_cast<double>(inside) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kTriggers);
}

void BM_EigenZoneLoop(benchmark::State& state) {
    const std::vector<Zone> zones = Zones();
    std::vector<Eigen::Affine3f> inverses;
    // Inverted once, outside the timing. The Affine hint makes Eigen invert the full linear part;
    // the Isometry one would only transpose it and be wrong for scaled zones.
    for (const Zone& zone : zones)
        inverses.push_back(Affine(zone).inverse(Eigen::Affine));
    std::vector<char> inside(kTriggers, 0);
    const std::vector<Eigen::Vector3f> points = Points();
    size_t next = 0;
    int64_t active = 0;
    for (auto _ : state) {
        const Eigen::Vector3f& p = points[next++ % kPoints];
        // Tests in the zone's own space, where the box spans -0.5 to 0.5 and the sphere has radius
        // 1. At scale 10, a point 4 units along a box axis becomes 0.4 and is inside, one at 6
        // becomes 0.6 and is outside. A point exactly on the boundary counts as outside.
        const auto contains = [&](int i) {
            const Eigen::Vector3f local = inverses[i] * p;
            return zones[i].sphere ? local.cast<double>().squaredNorm() < 1.0 : (local.array().abs() < 0.5f).all();
        };
        // The same two passes: exits first, then entries.
        for (int i = 0; i < kTriggers; ++i) {
            // The flag is checked first, so this pass transforms the point only for zones already
            // entered. A zone left here is tested again by the next pass.
            if (inside[i] != 0 && !contains(i))
                inside[i] = 0;
        }
        int first = -1;
        for (int i = 0; i < kTriggers; ++i) {
            if (inside[i] == 0 && contains(i))
                inside[i] = 1;
            // Keeps the lowest-numbered zone that holds the point, whether just entered or held
            // from before; -1 means none.
            if (first < 0 && inside[i] != 0)
                first = i;
        }
        active += first >= 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(active);
    state.counters["active"] = static_cast<double>(active) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kTriggers);
}

BENCHMARK(BM_UpdateTriggers);
BENCHMARK(BM_EigenZoneLoop);

}  // namespace

BENCHMARK_MAIN();
