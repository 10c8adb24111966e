/*
 * Shows a web page with a map in an off-screen browser view and copies its picture into memory for
 * textures. Init writes the page to a file and loads it; Update then paints it into the pixel
 * buffer, which providers read through LockPixels. The mutex guards the buffer together with its
 * size, since readers may be on other threads. Moves and queries travel as script text through
 * Run, and answers come back as a number or as comma-joined text that ReadNumbers splits.
 */
#include "engine/plugins/mapview/map_view_win32.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <new>

#include "engine/plugins/mapview/map_page.h"
#include "engine/plugins/mapview/map_view_providers.h"
#include "engine/plugins/mapview/mapview_log.h"
#include "platform/wke/wke.h"

namespace zubo::mapview {

namespace {

// Numbers the page files of the process.
int32_t g_pageCounter = 0;

// Buffer sizes for a script command, the closing null included: 256 leaves room for 255
// characters. Run refuses a longer command.
constexpr size_t kShortCommand = 256;
constexpr size_t kCommand = 1024;
constexpr size_t kStyleCommand = 65536;

}  // namespace

// An empty piece is skipped without using up an output, while a piece that is no number uses its
// output and leaves the value there untouched. So ",5" sets the first output to 5, and "abc,5"
// sets only the second. Spaces count as part of a piece, and a leading one makes it unreadable.
void ReadNumbers(std::string_view text, std::span<double* const> outputs) {
    size_t next = 0;
    size_t at = 0;
    while (next < outputs.size() && at < text.size()) {
        const size_t comma = text.find(',', at);
        const std::string_view piece = text.substr(at, comma == std::string_view::npos ? text.npos : comma - at);
        at = comma == std::string_view::npos ? text.size() : comma + 1;
        if (piece.empty()) {
            continue;
        }
        double value = 0.0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (error == std::errc() && end == piece.data() + piece.size()) {
            *outputs[next] = value;
        }
        ++next;
    }
}

// Makes text fit between single quotes in a script: it's becomes it\'s, and a line feed becomes
// \x0a. Double quotes and bytes from 0x80 up pass unchanged, so UTF-8 text survives.
std::string ScriptString(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'') {
            escaped += '\\';
            escaped += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            escaped += "\\x";
            escaped += kDigits[byte >> 4];
            escaped += kDigits[byte & 0x0f];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// A reader's LockedFrame keeps the view alive, so this cannot run while a provider's copy is
// reading the pixels.
MapViewWin32::~MapViewWin32() {
    if (!pagePath.empty()) {
        if (std::remove(pagePath.c_str()) != 0) {
            MapViewLog().Error("Delete tmp html file %s failed, reason %d.", pagePath.c_str(), errno);
        }
        pagePath.clear();
    }
    if (webView != nullptr) {
        webView->destroy();
        webView = nullptr;
    }
}

bool MapViewWin32::Init(const std::string& key, int32_t newWidth, int32_t newHeight) {
    if (key.empty()) {
        MapViewLog().Error("Key of mapview is empty!");
        return false;
    }
    const std::string page = MakePage(key, ServiceAddress());
    if (page.empty()) {
        MapViewLog().Error("Key of mapview is too long!");
        return false;
    }
    char name[32];
    // The counter gives each view its own file in the current directory. Even a ten-digit number
    // needs only 23 bytes with the closing null.
    std::snprintf(name, sizeof(name), "mapview%d.html", g_pageCounter++);
    std::FILE* file = std::fopen(name, "w");
    if (file == nullptr) {
        MapViewLog().Error("Failed to open tmp html path %s", name);
        return false;
    }
    // Set before the write, so that the destructor also deletes a half-written file.
    pagePath = name;
    const bool written = std::fwrite(page.data(), 1, page.size(), file) == page.size();
    // fclose comes first in the test so that the file is closed even after a failed write; its own
    // result matters because buffered bytes may fail only then.
    if (std::fclose(file) != 0 || !written) {
        MapViewLog().Error("Failed to open tmp html path %s", name);
        return false;
    }
    webView = wke::wkeCreateWebView();
    if (webView == nullptr) {
        MapViewLog().Error("wkeCreateWebView create failed!");
        return false;
    }
    webView->resize(newWidth, newHeight);
    webView->setTransparent(false);
    width = newWidth;
    height = newHeight;
    webView->loadFile(pagePath.c_str());
    return true;
}

void MapViewWin32::Update() {
    // Held through the paint, so a reader never sees a half-drawn picture.
    std::lock_guard<std::mutex> guard(mutex);
    if (width <= 0 || height <= 0) {
        return;
    }
    if (pixels == nullptr) {
        // Four zeroed bytes for each pixel: 800 by 600 takes 1920000 bytes, with rows of 3200. The
        // size_t casts keep the product out of 32-bit int arithmetic. If memory runs out the
        // pointer stays null and the next Update tries again.
        pixels.reset(new (std::nothrow) uint8_t[size_t(width) * size_t(height) * 4]());
    }
    if (pixels != nullptr && webView != nullptr) {
        webView->paint(pixels.get(), width * 4);
    }
}

void MapViewWin32::OnMouseEvent(uint32_t message, int32_t x, int32_t y, uint32_t flags) {
    float viewX = 0.0f;
    float viewY = 0.0f;
    // Mouse positions arrive in the main window's pixels: with an offset of 100, x = 130 becomes
    // 30 in the view. The casts below drop fractions toward zero.
    FromParentPixel(static_cast<float>(x), static_cast<float>(y), &viewX, &viewY);
    if (webView != nullptr) {
        webView->mouseEvent(message, static_cast<int32_t>(viewX), static_cast<int32_t>(viewY), flags);
    }
}

void MapViewWin32::OnMouseWheel(int32_t x, int32_t y, int32_t delta, uint32_t flags) {
    float viewX = 0.0f;
    float viewY = 0.0f;
    FromParentPixel(static_cast<float>(x), static_cast<float>(y), &viewX, &viewY);
    if (webView != nullptr) {
        webView->mouseWheel(static_cast<int32_t>(viewX), static_cast<int32_t>(viewY), delta, flags);
    }
}

// The lock is handed to the caller even when the frame is empty. The mutex is not recursive, so a
// thread must let the frame go before it calls Update, SetSize or GetDataProvider.
dyntex::LockedFrame MapViewWin32::LockPixels() {
    dyntex::LockedFrame locked;
    locked.lock = std::unique_lock<std::mutex>(mutex);
    if (pixels != nullptr && width > 0 && height > 0) {
        locked.frame = {pixels.get(), static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    }
    return locked;
}

// Each type's provider is made once and then shared. After SetSize this answers null again until
// the next Update, even if a provider exists, though one handed out earlier stays usable.
std::shared_ptr<dyntex::IDataProvider> MapViewWin32::GetDataProvider(int32_t providerType) {
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (pixels == nullptr || width <= 0 || height <= 0) {
            return nullptr;
        }
    }
    if (providerType == dyntex::kProviderTypePBO) {
        if (pboProvider == nullptr) {
            // A weak pointer, because the view owns the provider: a shared one would form a cycle
            // and neither would be freed. It needs a view that is itself held by a shared pointer.
            pboProvider = std::make_shared<MyDataProviderPBO>(weak_from_this());
        }
        return pboProvider;
    }
    if (providerType == dyntex::kProviderTypeDX9) {
        if (dx9Provider == nullptr) {
            dx9Provider = std::make_shared<MyDataProviderDX9>(weak_from_this());
        }
        return dx9Provider;
    }
    return nullptr;
}

void MapViewWin32::SetSize(int32_t newWidth, int32_t newHeight) {
    if (newWidth == width && newHeight == height) {
        return;
    }
    if (newWidth < 1 || newHeight < 1 || newWidth > kLongestSide || newHeight > kLongestSide) {
        MapViewLog().Error("mapview size %dx%d refused: each side is 1 to %d", newWidth, newHeight, kLongestSide);
        return;
    }
    // The old buffer goes and the new size comes under one lock, so LockPixels cannot pair a small
    // buffer with a larger size.
    std::lock_guard<std::mutex> guard(mutex);
    pixels.reset();
    width = newWidth;
    height = newHeight;
    if (webView != nullptr) {
        webView->resize(width, height);
    }
}

void MapViewWin32::GetSize(int32_t* outWidth, int32_t* outHeight) {
    *outWidth = width;
    *outHeight = height;
}

void MapViewWin32::SetOffset(float x, float y) {
    offsetX = x;
    offsetY = y;
}

void MapViewWin32::GetOffset(float* x, float* y) {
    *x = offsetX;
    *y = offsetY;
}

template <size_t Size, typename... Arguments>
bool MapViewWin32::Run(wke::jsValue* value, const char* format, Arguments... arguments) {
    if (webView == nullptr) {
        return false;
    }
    char command[Size];
    const int length = std::snprintf(command, Size, format, arguments...);
    // snprintf returns the length it needed, so a result of Size or more means the text was cut. A
    // cut command is dropped, not run, and value stays as it was.
    if (length < 0 || static_cast<size_t>(length) >= Size) {
        return false;
    }
    *value = webView->runJS(command);
    return true;
}

template <size_t Size, typename... Arguments>
bool MapViewWin32::Run(const char* format, Arguments... arguments) {
    wke::jsValue value;
    return Run<Size>(&value, format, arguments...);
}

template <size_t Size, typename... Arguments>
double MapViewWin32::RunForNumber(const char* format, Arguments... arguments) {
    wke::jsValue value;
    // A failed call also reads as 0.0, so callers cannot tell it from a real zero. webView is
    // known to be non-null once Run has succeeded.
    return Run<Size>(&value, format, arguments...) ? wke::jsToDouble(webView->globalExec(), value) : 0.0;
}

template <size_t Size, typename... Arguments>
bool MapViewWin32::RunForText(std::string* text, const char* format, Arguments... arguments) {
    wke::jsValue value;
    const char* result =
        Run<Size>(&value, format, arguments...) ? wke::jsToString(webView->globalExec(), value) : nullptr;
    if (result == nullptr) {
        return false;
    }
    *text = result;
    return true;
}

void MapViewWin32::SetLocation(const GeoCoord& location) {
    // %f sends six decimals, which is about 0.1 metres of latitude.
    Run<kCommand>("setLocation(%f, %f)", location.latitude, location.longitude);
}

bool MapViewWin32::GetLocation(GeoCoord* location) {
    location->altitude = 0.0;
    std::string text;
    if (!RunForText<kCommand>(&text, "getLocation()")) {
        return false;
    }
    // The order must match the page's "latitude,longitude" text. A piece that cannot be read
    // leaves the caller's old value, while the result is still true.
    double* const outputs[] = {&location->latitude, &location->longitude};
    ReadNumbers(text, outputs);
    return true;
}

// The page calls the zoom level altitude and ignores the second argument.
void MapViewWin32::SetZoom(double zoom) { Run<kShortCommand>("setAltitude(%f, 1)", zoom); }

double MapViewWin32::GetZoom() { return RunForNumber<kShortCommand>("getAltitude()"); }

double MapViewWin32::GetMaxZoom() { return RunForNumber<kShortCommand>("getMaxZoom()"); }

double MapViewWin32::GetMinZoom() { return RunForNumber<kShortCommand>("getMinZoom()"); }

void MapViewWin32::EnableFeature(int32_t feature, bool enabled) {
    // The page tests enabled == false, which 0 satisfies; a strict comparison there would break
    // this. Other features are ignored.
    if (feature == ENABLE_SCROLL_FEATURE) {
        Run<kCommand>("setScrollEnabled(%d);", enabled ? 1 : 0);
    } else if (feature == ENABLE_ZOOM_FEATURE) {
        Run<kCommand>("setZoomEnabled(%d);", enabled ? 1 : 0);
    }
}

bool MapViewWin32::GetLocationBounds(GeoCoord* northEast, GeoCoord* southWest) {
    std::string text;
    if (!RunForText<kCommand>(&text, "getLatLngBounds()")) {
        return false;
    }
    // Follows the page's order, north-east corner first. The altitudes are left alone.
    double* const outputs[] = {&northEast->latitude, &northEast->longitude, &southWest->latitude,
                               &southWest->longitude};
    ReadNumbers(text, outputs);
    return true;
}

bool MapViewWin32::LocationToPixel(const GeoCoord& location, float* x, float* y) {
    std::string text;
    if (!RunForText<kShortCommand>(&text, "convertCoordinate(%f, %f);", location.latitude, location.longitude) ||
        text.empty()) {
        return false;
    }
    // Starting from the caller's values keeps them when a piece cannot be read. The result is in
    // the view's own pixels, without its offset.
    double readX = *x;
    double readY = *y;
    double* const outputs[] = {&readX, &readY};
    ReadNumbers(text, outputs);
    *x = static_cast<float>(readX);
    *y = static_cast<float>(readY);
    return true;
}

bool MapViewWin32::PixelToLocation(float x, float y, GeoCoord* location) {
    std::string text;
    if (!RunForText<kShortCommand>(&text, "convertToLatLng(%f, %f);", static_cast<double>(x), static_cast<double>(y)) ||
        text.empty()) {
        return false;
    }
    // The page answers latitude first, although x runs along the longitude.
    double* const outputs[] = {&location->latitude, &location->longitude};
    ReadNumbers(text, outputs);
    location->altitude = 0.0;
    return true;
}

void MapViewWin32::SetStyle(const std::string& style, const std::string&, const std::string&) {
    // Handed over as a string, never as script text of its own.
    Run<kStyleCommand>("setStyle('%s');", ScriptString(style).c_str());
}

void MapViewWin32::SetMapStyle(const std::string& styleId) {
    // The fixed text takes 16 of the 1023 characters, leaving 1007 for the escaped id; a longer
    // one is dropped silently. The temporary string lives until Run returns, so its pointer stays
    // valid.
    Run<kCommand>("setMapStyle('%s');", ScriptString(styleId).c_str());
}

}  // namespace zubo::mapview
