#pragma once

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

class BaseLight;
class Camera;
class EventListenerCustom;

// The root of one screen: it owns a default camera, keeps the cameras and lights inside it, and
// draws its tree once per visible camera, the default camera last.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);

    ~Scene() override;
    bool init() override;
    bool initWithSize(const Size& size);
    std::string getDescription() const override;

    Camera* getDefaultCamera() const { return defaultCamera; }
    const std::vector<Camera*>& getCameras() const { return cameras; }
    std::vector<Camera*>& getCameras() { return cameras; }
    const std::vector<BaseLight*>& getLights() const { return lights; }
    std::vector<BaseLight*>& getLights() { return lights; }
    void renderCameras(IRenderer* renderer);
    // Scenes that lead from one scene to another answer true.
    virtual bool isTransition() const { return false; }

protected:
    Scene();

private:
    void drawPass(IRenderer* renderer, Camera* camera, const Mat4& transform);

    std::vector<Camera*> cameras;
    Camera* defaultCamera = nullptr;
    EventListenerCustom* projectionListener = nullptr;
    std::vector<BaseLight*> lights;
};

}  // namespace mirel2d
