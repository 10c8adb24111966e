#pragma once

// The map view over an off-screen wke web view: its page is written from the template with the
// service's key to "mapview<N>.html" in the working folder (removed with the view), every idle pass
// paints the whole page into the view's pixels, and every map operation is a short script run in the
// page. The pixels and the size are guarded by the view's lock, which the providers' copies take on
// whatever thread the texture updates; the rest is the main thread's.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "engine/plugins/mapview/i_map_view.h"
#include "engine/zbdyntex/frame_provider.h"
#include "platform/wke/wke.h"

namespace zubo::mapview {

// Sides outside 1 to this are refused: the pixels are width x height x 4 bytes.
inline constexpr int32_t kLongestSide = 8192;

// Reads comma-separated decimal numbers into the outputs in order, runs of commas counting as one; a
// piece that does not convert, or a missing one, leaves its output as it was.
void ReadNumbers(std::string_view text, std::span<double* const> outputs);

// The text as the contents of a single-quoted script string.
std::string ScriptString(std::string_view text);

class MapViewWin32 final : public IMapView, public std::enable_shared_from_this<MapViewWin32> {
public:
    MapViewWin32() = default;
    ~MapViewWin32() override;
    MapViewWin32(const MapViewWin32&) = delete;
    MapViewWin32& operator=(const MapViewWin32&) = delete;

    // Writes the page and makes the web view; false (logged) for an empty or overlong key, a page file
    // that cannot be written or no web view.
    bool Init(const std::string& key, int32_t width, int32_t height);
    // Paints the page into the pixels, made first when there are none.
    void Update();
    // A mouse message of the main window at a point of its client area.
    void OnMouseEvent(uint32_t message, int32_t x, int32_t y, uint32_t flags);
    void OnMouseWheel(int32_t x, int32_t y, int32_t delta, uint32_t flags);

    // The pixels under the view's lock, for the providers; an empty frame before the first paint.
    dyntex::LockedFrame LockPixels();
    const std::string& PagePath() const { return pagePath; }
    wke::WebView* WebView() const { return webView; }

    std::shared_ptr<dyntex::IDataProvider> GetDataProvider(int32_t providerType) override;
    void SetSize(int32_t width, int32_t height) override;
    void GetSize(int32_t* width, int32_t* height) override;
    void SetOffset(float x, float y) override;
    void GetOffset(float* x, float* y) override;
    void SetLocation(const GeoCoord& location) override;
    bool GetLocation(GeoCoord* location) override;
    int32_t GetCoordType() override { return COORD_BD09LL; }
    void SetZoom(double zoom) override;
    double GetZoom() override;
    double GetMaxZoom() override;
    void SetMaxZoom(double) override {}
    double GetMinZoom() override;
    void SetMinZoom(double) override {}
    void EnableFeature(int32_t feature, bool enabled) override;
    bool GetLocationBounds(GeoCoord* northEast, GeoCoord* southWest) override;
    bool LocationToPixel(const GeoCoord& location, float* x, float* y) override;
    bool PixelToLocation(float x, float y, GeoCoord* location) override;
    void SetStyle(const std::string& style, const std::string& second, const std::string& third) override;
    void SetPolylines(const std::string&) override {}
    void SetMapStyle(const std::string& styleId) override;
    void SetBuildingInfo(const std::string&, const std::string&, int32_t, int32_t) override {}
    std::string GetViewMatrix() override { return {}; }
    std::string GetProjectionMatrix() override { return {}; }
    std::string GetMapCenter() override { return {}; }
    std::string GetOpenGLWorldPos(float, float) override { return {}; }
    std::string GetOpenGLPos(float, float) override { return {}; }
    void SetRenderEnable(bool) override {}
    void SetSkipFrame(int32_t) override {}

private:
    // A command formatted into a buffer of the size; one that does not fit is not run (false), nor is
    // one of a view without a web view.
    template <size_t Size, typename... Arguments>
    bool Run(wke::jsValue* value, const char* format, Arguments... arguments);
    template <size_t Size, typename... Arguments>
    bool Run(const char* format, Arguments... arguments);
    template <size_t Size, typename... Arguments>
    double RunForNumber(const char* format, Arguments... arguments);
    // False when the page gave no text.
    template <size_t Size, typename... Arguments>
    bool RunForText(std::string* text, const char* format, Arguments... arguments);

    int32_t width = 0;
    int32_t height = 0;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    wke::WebView* webView = nullptr;
    std::string pagePath;
    std::mutex mutex;
    std::unique_ptr<uint8_t[]> pixels;
    std::shared_ptr<dyntex::IDataProvider> pboProvider;
    std::shared_ptr<dyntex::IDataProvider> dx9Provider;
};

}  // namespace zubo::mapview
