#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_node.h"

namespace mirel2d {
class CallFunc;
class Scheduler;
}  // namespace mirel2d

namespace mirelstudio {

// One named animation of a layout: its animated widgets' nodes, played together on the scheduler
// the director had when the animation was made; a play ends when every node is done.
class ActionObject : public mirel2d::Ref {
public:
    ActionObject();
    ~ActionObject() override;

    void initWithDictionary(const rapidjson::Value& dictionary, mirel2d::Ref* root);
    void initWithBinary(BinaryTreeLoader* loader, const BinaryTreeNode* node, mirel2d::Ref* root);

    void setName(const char* name) { this->name = name != nullptr ? name : ""; }
    const char* getName() const { return name.c_str(); }
    void setLoop(bool loop) { this->loop = loop; }
    bool getLoop() const { return loop; }
    void setUnitTime(float time);
    float getUnitTime() const { return unitTime; }
    void setCurrentTime(float time) { currentTime = time; }
    float getCurrentTime() const { return currentTime; }
    float getTotalTime() const { return totalTime; }
    bool isPlaying() const { return playing; }
    bool isPaused() const { return paused; }

    void addActionNode(ActionNode* node);
    void removeActionNode(ActionNode* node);
    const mirel2d::Vector<ActionNode*>& getActionNodes() const { return actionNodes; }

    void play();
    // The callback (retained) runs each time a play completes.
    void play(mirel2d::CallFunc* callback);
    void pause() { paused = true; }
    void stop();
    void updateToFrameByTime(float time);
    void simulationActionUpdate(float dt);

private:
    void computeTotalTime();

    mirel2d::Vector<ActionNode*> actionNodes;
    std::string name;
    bool loop = false;
    bool paused = false;
    bool playing = false;
    float unitTime = 0.1f;
    float currentTime = 0.0f;
    mirel2d::Scheduler* scheduler = nullptr;
    mirel2d::CallFunc* callback = nullptr;
    float totalTime = 0.0f;
};

}  // namespace mirelstudio
