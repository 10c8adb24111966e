#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/plugins/mapview/geo_coord.h"

namespace zubo::dyntex {
class IDataProvider;
}

namespace zubo::mapview {

enum MapFeature : int32_t {
    LABEL_FEATURE = 0,
    SHOW_BUILDING_FEATURE = 1,
    ENABLE_SCROLL_FEATURE = 2,
    ENABLE_ZOOM_FEATURE = 3,
};

// One map view: a page of the web-map service drawn into pixels that dynamic textures show, placed at
// an offset in the main window. Owned by shared pointers (the script object holds one). Main thread.
class IMapView {
public:
    virtual ~IMapView() = default;
    // Type 0 (GL pixel buffers) or 3 (Direct3D 9), made on the first request; empty before the first
    // picture and for other types.
    virtual std::shared_ptr<dyntex::IDataProvider> GetDataProvider(int32_t providerType) = 0;
    virtual void SetSize(int32_t width, int32_t height) = 0;
    virtual void GetSize(int32_t* width, int32_t* height) = 0;
    virtual void SetOffset(float x, float y) = 0;
    virtual void GetOffset(float* x, float* y) = 0;
    virtual void SetLocation(const GeoCoord& location) = 0;
    virtual bool GetLocation(GeoCoord* location) = 0;
    virtual int32_t GetCoordType() = 0;
    virtual void SetZoom(double zoom) = 0;
    virtual double GetZoom() = 0;
    virtual double GetMaxZoom() = 0;
    virtual void SetMaxZoom(double zoom) = 0;
    virtual double GetMinZoom() = 0;
    virtual void SetMinZoom(double zoom) = 0;
    virtual void EnableFeature(int32_t feature, bool enabled) = 0;
    virtual bool GetLocationBounds(GeoCoord* northEast, GeoCoord* southWest) = 0;
    virtual bool LocationToPixel(const GeoCoord& location, float* x, float* y) = 0;
    virtual bool PixelToLocation(float x, float y, GeoCoord* location) = 0;
    virtual void SetStyle(const std::string& style, const std::string& second, const std::string& third) = 0;
    virtual void SetPolylines(const std::string& text) = 0;
    virtual void SetMapStyle(const std::string& styleId) = 0;
    virtual void SetBuildingInfo(const std::string& first, const std::string& second, int32_t third,
                                 int32_t fourth) = 0;
    virtual std::string GetViewMatrix() = 0;
    virtual std::string GetProjectionMatrix() = 0;
    virtual std::string GetMapCenter() = 0;
    virtual std::string GetOpenGLWorldPos(float x, float y) = 0;
    virtual std::string GetOpenGLPos(float x, float y) = 0;
    virtual void SetRenderEnable(bool enabled) = 0;
    virtual void SetSkipFrame(int32_t frames) = 0;

    // Between the view's pixels and the main window's client area.
    void ToParentPixel(float x, float y, float* px, float* py) {
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        GetOffset(&offsetX, &offsetY);
        *px = offsetX + x;
        *py = offsetY + y;
    }
    void FromParentPixel(float px, float py, float* x, float* y) {
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        GetOffset(&offsetX, &offsetY);
        *x = px - offsetX;
        *y = py - offsetY;
    }
};

}  // namespace zubo::mapview
