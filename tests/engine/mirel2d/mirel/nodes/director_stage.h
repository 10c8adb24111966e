#pragma once

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/clock.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/scene.h"

namespace zubo::testing {

// A scene that writes its stage events, named, into a shared list.
class StageScene : public mirel2d::Scene {
public:
    static StageScene* create(std::vector<std::string>* events, const std::string& name) {
        auto* scene = new StageScene(events, name);
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override { note("enter"), Scene::onEnter(); }
    void onEnterTransitionDidFinish() override { note("entered"), Scene::onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart() override { note("leaving"), Scene::onExitTransitionDidStart(); }
    void onExit() override { note("exit"), Scene::onExit(); }
    void cleanup() override { note("cleanup"), Scene::cleanup(); }

private:
    StageScene(std::vector<std::string>* events, std::string name) : events(events), name(std::move(name)) {}
    void note(const char* what) { events->push_back(name + " " + what); }

    std::vector<std::string>* events;
    std::string name;
};

// A fresh director on a clock the test moves; at the end the pool is drained and the director
// goes with everything it holds.
class DirectorStage {
public:
    DirectorStage() {
        mirel2d::setClockSource([this](double& milliseconds) {
            milliseconds = now;
            return clockWorks;
        });
        director = mirel2d::Director::getInstance();
    }
    ~DirectorStage() {
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        mirel2d::Director::destroyInstance();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        mirel2d::setClockSource(nullptr);
    }
    DirectorStage(const DirectorStage&) = delete;
    DirectorStage& operator=(const DirectorStage&) = delete;

    double now = 1000.0;
    bool clockWorks = true;
    mirel2d::Director* director;
};

}  // namespace zubo::testing
