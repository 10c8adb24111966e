// Dispatching one touch through 1,000 one-by-one listeners bound to 1,000 nodes of the running
// scene, with the order kept and with the scene-graph sort redone every time, beside a plain loop
// that calls the same callbacks.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/touch.h"

namespace {

// Measures what the event dispatcher adds to calling 1,000 touch callbacks. ListeningScene puts a
// root with the listening nodes into the shared Director and takes it out again, and dispatchTouch
// sends one event through it repeatedly, marking the root dirty first when a new sort is wanted.
// PlainLoopTouch calls equal callbacks from a vector as the baseline.
constexpr int kListeners = 1000;

using TouchBegan = std::function<bool(mirel2d::Touch*, mirel2d::Event*)>;

// Every listener hears the touch and leaves it for the next one.
TouchBegan counter(int& heard) {
    // The count is captured by reference, so it has to outlive the callbacks. Returning false
    // leaves the touch unclaimed; true would end the pass at the first listener.
    return [&heard](mirel2d::Touch*, mirel2d::Event*) {
        ++heard;
        return false;
    };
}

class ListeningScene {
public:
    explicit ListeningScene(int& heard) : root(mirel2d::Node::create()) {
        // Keeps the root alive when the pool is cleared at the end of the constructor.
        root->retain();
        root->onEnter();
        director()->setRunningScene(root);
        dispatcher()->setEnabled(true);
        for (int i = 0; i < kListeners; ++i) {
            mirel2d::Node* node = mirel2d::Node::create();
            // Z orders cycle from -3 to 3 (i = 0 gives -3, i = 6 gives 3, i = 7 gives -3 again),
            // so the order of adding is not the scene-graph order.
            root->addChild(node, i % 7 - 3);
            auto* listener = mirel2d::EventListenerTouchOneByOne::create();
            listener->onTouchBegan = counter(heard);
            dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        }
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    ~ListeningScene() {
        // The Director outlives this object, so the root is unhooked from it before being torn
        // down.
        director()->setRunningScene(nullptr);
        root->onExit();
        root->removeAllChildren();
        root->release();
        dispatcher()->setEnabled(false);
    }

    static mirel2d::Director* director() { return mirel2d::Director::getInstance(); }
    static mirel2d::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    mirel2d::Node* root;
};

void dispatchTouch(benchmark::State& state, bool resort) {
    // Declared before the scene, and so destroyed after the listeners that refer to it.
    int heard = 0;
    ListeningScene scene(heard);
    mirel2d::Touch touch;
    mirel2d::EventTouch event;
    event.setTouches({&touch});
    for (auto _ : state) {
        if (resort) {
            // Sits inside the timed loop so that the sort it brings on is part of the measurement.
            scene.dispatcher()->setDirtyForNode(scene.root);
        }
        scene.dispatcher()->dispatchEvent(&event);
    }
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(state.iterations() * kListeners);
}

void DispatcherTouch(benchmark::State& state) { dispatchTouch(state, false); }
BENCHMARK(DispatcherTouch);

void DispatcherTouchResorted(benchmark::State& state) { dispatchTouch(state, true); }
BENCHMARK(DispatcherTouchResorted);

void PlainLoopTouch(benchmark::State& state) {
    int heard = 0;
    std::vector<TouchBegan> callbacks;
    for (int i = 0; i < kListeners; ++i) {
        callbacks.push_back(counter(heard));
    }
    mirel2d::Touch touch;
    mirel2d::EventTouch event;
    for (auto _ : state) {
        for (const TouchBegan& callback : callbacks) {
            // Stops on a claimed touch as a dispatcher would; these callbacks return false, so all
            // 1,000 run.
            if (callback(&touch, &event)) {
                break;
            }
        }
    }
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(PlainLoopTouch);

}  // namespace

BENCHMARK_MAIN();
