#include "engine/mirel2d/mirel/nodes/camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/math/quaternion.h"
#include "engine/mirel2d/mirel/math/vec4.h"
#include "engine/mirel2d/mirel/nodes/scene.h"

namespace mirel2d {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kCameraNear = 10.0f;
constexpr float kCameraDepth = 1024.0f;

const Camera* visitingCamera = nullptr;

}  // namespace

Camera* Camera::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Camera(), [](Camera* c) { return c->initDefault(); });
}

Camera* Camera::createPerspective(float fov, float aspect, float nearValue, float farValue) {
    return autoreleasedIfInitialised(new (std::nothrow) Camera(),
                                     [&](Camera* c) { return c->initPerspective(fov, aspect, nearValue, farValue); });
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearValue, float farValue) {
    return autoreleasedIfInitialised(new (std::nothrow) Camera(),
                                     [&](Camera* c) { return c->initOrthographic(zoomX, zoomY, nearValue, farValue); });
}

Camera* Camera::getDefaultCamera() {
    Scene* running = Director::getInstance()->getRunningScene();
    return running == nullptr ? nullptr : running->getDefaultCamera();
}

const Camera* Camera::getVisitingCamera() { return visitingCamera; }

void Camera::setVisitingCamera(const Camera* camera) { visitingCamera = camera; }

bool Camera::initDefault() {
    const Size& size = director->getWinSize();
    switch (director->getProjection()) {
        case Director::Projection::_2D:
            initOrthographic(size.width, size.height, -kCameraDepth, kCameraDepth);
            setPosition3D(Vec3(0.0f, 0.0f, 0.0f));
            setRotation3D(Vec3(0.0f, 0.0f, 0.0f));
            break;
        case Director::Projection::_3D: {
            float eye = director->getZEye();
            initPerspective(Director::uiFieldOfView(), size.width / size.height, kCameraNear, eye + size.height / 2.0f);
            Vec3 centre(size.width / 2.0f, size.height / 2.0f, 0.0f);
            setPosition3D(Vec3(centre.x, centre.y, eye));
            lookAt(centre, Vec3(0.0f, 1.0f, 0.0f));
            break;
        }
        default:
            logWithLevel(0, "unrecognized projection");
            break;
    }
    return true;
}

bool Camera::initPerspective(float fov, float aspect, float nearValue, float farValue) {
    fieldOfView = fov;
    aspectRatio = aspect;
    nearPlane = nearValue;
    farPlane = farValue;
    type = Type::PERSPECTIVE;
    Mat4::createPerspective(fov, aspect, nearValue, farValue, &projection);
    viewProjectionDirty = true;
    viewChanged = true;
    return true;
}

bool Camera::initOrthographic(float zoomX, float zoomY, float nearValue, float farValue) {
    zoom[0] = zoomX;
    zoom[1] = zoomY;
    nearPlane = nearValue;
    farPlane = farValue;
    type = Type::ORTHOGRAPHIC;
    Mat4::createOrthographicOffCenter(0.0f, zoomX, 0.0f, zoomY, nearValue, farValue, &projection);
    viewProjectionDirty = true;
    viewChanged = true;
    return true;
}

void Camera::onEnter() {
    if (scene == nullptr) {
        if (Scene* owner = getScene(); owner != nullptr) {
            setScene(owner);
        }
    }
    Node::onEnter();
}

void Camera::onExit() {
    setScene(nullptr);
    Node::onExit();
}

void Camera::setScene(Scene* value) {
    if (value == scene) {
        return;
    }
    if (scene != nullptr) {
        std::vector<Camera*>& list = scene->getCameras();
        if (auto found = std::find(list.begin(), list.end(), this); found != list.end()) {
            list.erase(found);
        }
        scene = nullptr;
    }
    if (value != nullptr) {
        scene = value;
        std::vector<Camera*>& list = value->getCameras();
        if (std::find(list.begin(), list.end(), this) == list.end()) {
            list.push_back(this);
        }
    }
}

void Camera::lookAt(const Vec3& target, const Vec3& upVector) {
    Vec3 upAxis = upVector;
    upAxis.normalize();
    Vec3 zAxis = getPosition3D() - target;
    zAxis.normalize();
    Vec3 xAxis;
    Vec3::cross(upAxis, zAxis, &xAxis);
    xAxis.normalize();
    Vec3 yAxis;
    Vec3::cross(zAxis, xAxis, &yAxis);
    yAxis.normalize();
    Mat4 rotation;
    const Vec3 axes[3] = {xAxis, yAxis, zAxis};
    for (int column = 0; column < 3; ++column) {
        rotation.m[column * 4 + 0] = axes[column].x;
        rotation.m[column * 4 + 1] = axes[column].y;
        rotation.m[column * 4 + 2] = axes[column].z;
        rotation.m[column * 4 + 3] = 0.0f;
    }
    Quaternion q;
    Quaternion::createFromRotationMatrix(rotation, &q);
    float rotX = std::atan2(2.0f * (q.w * q.x + q.y * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    float rotY = std::asin(std::clamp(2.0f * (q.w * q.y - q.z * q.x), -1.0f, 1.0f));
    float rotZ = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    setRotation3D(Vec3(rotX * kDegreesPerRadian, rotY * kDegreesPerRadian, -rotZ * kDegreesPerRadian));
}

const Mat4& Camera::getViewMatrix() const {
    Mat4 world = getNodeToWorldTransform();
    if (std::memcmp(world.m, viewInv.m, sizeof(world.m)) != 0) {
        viewProjectionDirty = true;
        viewInv = world;
        viewChanged = true;
        view = world.getInversed();
    }
    return view;
}

const Mat4& Camera::getViewProjectionMatrix() const {
    getViewMatrix();
    if (viewProjectionDirty) {
        viewProjectionDirty = false;
        viewProjection = projection * view;
    }
    return viewProjection;
}

float Camera::getDepthInView(const Mat4& transform) const {
    Mat4 toCamera = getNodeToWorldTransform().getInversed();
    const float* t = transform.m;
    const float* m = toCamera.m;
    return -(t[12] * m[2] + t[13] * m[6] + t[14] * m[10] + m[14]);
}

void Camera::unproject(const Size& viewport, const Vec3* source, Vec3* destination) const {
    Vec4 screen(source->x / viewport.width, (viewport.height - source->y) / viewport.height, source->z, 1.0f);
    screen.x = screen.x * 2.0f - 1.0f;
    screen.y = screen.y * 2.0f - 1.0f;
    screen.z = screen.z * 2.0f - 1.0f;
    getViewProjectionMatrix().getInversed().transformVector(screen, &screen);
    if (screen.w != 0.0f) {
        screen.x /= screen.w;
        screen.y /= screen.w;
        screen.z /= screen.w;
    }
    *destination = Vec3(screen.x, screen.y, screen.z);
}

Vec3 Camera::unproject(const Size& viewSize, const Vec3& screenPoint) const {
    Vec3 world;
    unproject(viewSize, &screenPoint, &world);
    return world;
}

}  // namespace mirel2d
