#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

class Scene;

enum class CameraFlag : uint16_t {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

// A node whose world transform is the eye: with its projection it gives the view-projection the
// scene loads before drawing its tree for this camera.
class Camera : public Node, public SceneCamera {
public:
    enum class Type : int32_t { PERSPECTIVE = 1, ORTHOGRAPHIC = 2 };

    // The camera for the director's projection over its window.
    static Camera* create();
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);
    // The running scene's default camera; null while no scene runs.
    static Camera* getDefaultCamera();
    // The camera whose pass is being drawn; null outside a scene's render.
    static const Camera* getVisitingCamera();
    static void setVisitingCamera(const Camera* camera);

    // Leaves its scene's list.
    ~Camera() override { setScene(nullptr); }

    bool initDefault();
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    void onEnter() override;
    void onExit() override;
    virtual void lookAt(const Vec3& target, const Vec3& up);

    const Mat4& getProjectionMatrix() const { return projection; }
    const Mat4& getViewMatrix() const;
    const Mat4& getViewProjectionMatrix() const;
    Type getType() const { return type; }
    uint16_t getCameraFlag() const { return cameraFlag; }
    void setCameraFlag(CameraFlag flag) { cameraFlag = static_cast<uint16_t>(flag); }
    float getDepthInView(const Mat4& transform) const;
    void unproject(const Size& viewport, const Vec3* source, Vec3* destination) const;
    Vec3 unproject(const Size& viewSize, const Vec3& screenPoint) const override;
    void setScene(Scene* value);
    Scene* getOwningScene() const { return scene; }

protected:
    Camera() = default;

private:
    Scene* scene = nullptr;
    Mat4 projection;
    mutable Mat4 view;
    mutable Mat4 viewInv;
    mutable Mat4 viewProjection;
    Vec3 up;
    Type type = Type::PERSPECTIVE;
    float fieldOfView = 0.0f;
    float zoom[2] = {0.0f, 0.0f};
    float aspectRatio = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    mutable bool viewProjectionDirty = true;
    uint16_t cameraFlag = static_cast<uint16_t>(CameraFlag::DEFAULT);
    mutable bool viewChanged = true;
};

}  // namespace mirel2d
