#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/bounding_box.h"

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

// Gathers a region's geometry and builds its navigation data; made by the navigation module for one task.
class INavigationBuilder {
public:
    virtual void Initialise(const math3d::BoundingBox& taskBox, Scene& scene, const NavigationSetting& setting) = 0;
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
