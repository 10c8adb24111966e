// Stepping a layout timeline of 1,000 position tracks of 60 key frames each over 10,000 ticks,
// beside a plain loop over the same key arrays that finds each track's key by a cursor and writes
// the interpolated position.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/editor-support/timeline/transform_frames.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace {

constexpr int kTracks = 1000;
constexpr int kKeys = 60;
constexpr int kKeySpacing = 5;
constexpr int kTicks = 10000;
constexpr float kInterval = 1.0f / 60.0f;
// The last key's frame: 59 gaps of 5 make 295.
constexpr int kDuration = (kKeys - 1) * kKeySpacing;

// The remainder applies to key * 3 before the track is added: track 2, key 6 gives 2 + 18 % 17 =
// 3. Neighbouring keys differ by 3 or -14, so no stretch between keys is flat.
float keyX(int track, int key) { return static_cast<float>(track + key * 3 % 17); }

void TimelineTracks(benchmark::State& state) {
    using namespace mirelstudio::timeline;
    ActionTimeline* action = ActionTimeline::create();
    // The action and the nodes are retained so that they outlive the pool clear before the timed
    // loop.
    action->retain();
    action->setDuration(kDuration);
    std::vector<mirel2d::Node*> nodes;
    for (int t = 0; t < kTracks; ++t) {
        Timeline* track = Timeline::create();
        for (int k = 0; k < kKeys; ++k) {
            PositionFrame* frame = PositionFrame::create();
            frame->setFrameIndex(static_cast<unsigned int>(k * kKeySpacing));
            frame->setPosition(mirel2d::Vec2(keyX(t, k), 0));
            track->addFrame(frame);
        }
        mirel2d::Node* node = mirel2d::Node::create();
        node->retain();
        nodes.push_back(node);
        track->setNode(node);
        action->addTimeline(track);
    }
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    for (auto _ : state) {
        // Starts each pass from frame 0, so all passes step through the same frames.
        action->gotoFrameAndPlay(0, kDuration, true);
        for (int tick = 0; tick < kTicks; ++tick) {
            action->step(kInterval);
        }
        benchmark::DoNotOptimize(nodes.back()->getPosition().x);
    }
    // An item is one track stepped by one tick: 10 million per pass.
    state.SetItemsProcessed(state.iterations() * kTracks * kTicks);
    for (mirel2d::Node* node : nodes) {
        node->release();
    }
    action->release();
}
BENCHMARK(TimelineTracks)->Unit(benchmark::kMillisecond);

void PlainKeyArrays(benchmark::State& state) {
    // All tracks have keys at the same frames, so one array serves them all.
    std::vector<int> frames(kKeys);
    for (int k = 0; k < kKeys; ++k) {
        frames[k] = k * kKeySpacing;
    }
    std::vector<float> xs(static_cast<size_t>(kTracks) * kKeys);
    for (int t = 0; t < kTracks; ++t) {
        for (int k = 0; k < kKeys; ++k) {
            // Positions lie track after track: track 2, key 3 is at 2 * 60 + 3 = 123.
            xs[static_cast<size_t>(t) * kKeys + k] = keyX(t, k);
        }
    }
    std::vector<int> cursors(kTracks);
    std::vector<float> positions(kTracks);
    for (auto _ : state) {
        double time = 0.0;
        std::fill(cursors.begin(), cursors.end(), 0);
        for (int tick = 0; tick < kTicks; ++tick) {
            time += static_cast<double>(kInterval);
            int frame = static_cast<int>(time / static_cast<double>(kInterval));
            // The cursors only move forward, so they must go back to 0 with the time. Left at key
            // 58 (frame 290), frame 0 would give a fraction of -290 / 5 = -58.
            if (frame >= kDuration) {
                time = 0.0;
                frame = 0;
                std::fill(cursors.begin(), cursors.end(), 0);
            }
            for (int t = 0; t < kTracks; ++t) {
                int& key = cursors[t];
                // Stops at the last key not after the frame: frame 12 gives key 2 (frame 10).
                while (key + 1 < kKeys && frames[key + 1] <= frame) {
                    ++key;
                }
                const float* x = &xs[static_cast<size_t>(t) * kKeys];
                const int next = key + 1 < kKeys ? key + 1 : key;
                const int span = frames[next] - frames[key];
                // Frame 12 lies between keys at 10 and 15, so the fraction is 2 / 5 = 0.4. At the
                // last key next equals key, and the zero span gives 0 instead of dividing by zero.
                const float p = span == 0 ? 0.0f : static_cast<float>(frame - frames[key]) / static_cast<float>(span);
                positions[t] = x[key] + (x[next] - x[key]) * p;
            }
        }
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * kTracks * kTicks);
}
BENCHMARK(PlainKeyArrays)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
