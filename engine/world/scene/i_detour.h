#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

class Scene;

// The build parameters of one navigation layer, filled by the navigation object; the program reads the
// cell size (bytes 0-3) and the tile size in cells (bytes 52-55).
struct NavigationLayerParams {
    static constexpr size_t kBytes = 60;
    uint8_t bytes[kBytes] = {};

    float GetCellSize() const;
    int32_t GetTileCells() const;
    // A tile's edge in world units.
    float GetTileStep() const { return GetCellSize() * static_cast<float>(GetTileCells()); }
};

// What of a scene the navigation builders are handed: its navigation switches and colour.
struct NavigationSetting {
    bool terrainNavigation = false;
    int32_t detourColor = -1;
};

// What a navigation builder builds from: a copy of the scene's region, made on the main thread when the
// builder's task is set up. The triangles of the models whose nodes' world boxes meet the collection
// bounds, in world space, three indices a triangle.
struct NavigationSceneCopy {
    NavigationSetting setting;
    math3d::BoundingBox collectionBounds;
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
};

// The copy of the scene's region the collection bounds hold. Main thread.
NavigationSceneCopy CopyNavigationScene(Scene& scene, const math3d::BoundingBox& collection);

// Builds a region's navigation data; made by the navigation module for one task. The rule of its threads:
// Initialise and SetCollectionBounds run on the main thread and BuildLayer on the loader's worker, which
// reads nothing of the scene (the main thread changes it meanwhile): only the copy the builder was handed,
// which it keeps, and the layer's parameters.
class INavigationBuilder {
public:
    // Main thread.
    virtual void Initialise(const math3d::BoundingBox& taskBox, const NavigationSceneCopy& scene) = 0;
    // Main thread.
    virtual void SetCollectionBounds(const math3d::BoundingBox& box) = 0;
    // Loader thread.
    virtual void BuildLayer(const char* layer, const NavigationLayerParams& params) = 0;
    virtual void Destroy() = 0;

protected:
    ~INavigationBuilder() = default;
};

// A scene's navigation data. Main thread.
class INavigationObject {
public:
    virtual void GetLayerNames(std::vector<std::string>& names) = 0;
    // False when the object has no layer of that name.
    virtual bool GetLayerParams(const char* layer, NavigationLayerParams& out) = 0;
    // The data the builder built joins the object.
    virtual void TakeBuiltData(INavigationBuilder& builder) = 0;
    virtual int32_t AddViewer() = 0;
    virtual void RemoveViewer(int32_t id) = 0;
    virtual void Update() = 0;
    virtual void Release() = 0;

protected:
    ~INavigationObject() = default;
};

// The optional navigation module ("IDetour_1_4"), not part of the program: without it scenes build no
// navigation data.
class IDetourSystem {
public:
    virtual INavigationObject* CreateNavigationObject(Scene& scene) = 0;
    virtual INavigationBuilder* CreateBuilder() = 0;

protected:
    ~IDetourSystem() = default;
};

}  // namespace zubo::world
