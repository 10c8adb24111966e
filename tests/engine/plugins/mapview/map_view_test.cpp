// The map views in WebKitGTK's real script engine, on the loopback stand-in of the service: the page's
// answers against Node.js running the page's own functions on the same test map
// (tests/fixtures/mapview/run_page.js), a painted view against numpy's painting of that map
// (paint_test_map.py), the mouse through the host plug-in, the providers, and the failures of a start.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/plugins/mapview/map_view_win32.h"
#include "engine/plugins/mapview/mapview_plugin.h"
#include "engine/zbdyntex/i_data_provider.h"
#include "engine/zbwin32/app_desc.h"
#include "platform/win32/win32_constants.h"
#include "platform/wke/wke.h"
#include "tests/engine/plugins/mapview/mapview_test_support.h"
#include "tests/support/command_output.h"
#include "tests/support/working_folder.h"

namespace zubo::mapview {
namespace {

// Views made by the plug-in run a real page against the loopback server, and the tests compare
// what the page answers, paints and receives from the mouse with independent references. Page
// calls go through runJS, whose answers are read as text, while pictures appear after repeated
// Update calls because painting runs beside the caller. The fixture moves into a scratch folder
// and sets the key before a view is made, since each view writes its page under a relative name.
// Later tests follow the data providers past the view's end, from a second thread too, and a start
// without a display.
constexpr char kViewKey[] = "0123456789abcdefABCDEF0123456789";

// Adds to the served-map fixture a display check, the scratch folder as working folder and a valid
// key. The relative page names the tests look for, such as mapview0.html, depend on that working
// folder.
class MapViewTest : public testing::ServedMapTest {
protected:
    // The display is required before anything else is set up, and the key is set last, so a test
    // can call MakeView at once.
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        ServedMapTest::SetUp();
        folder = std::make_unique<zubo::testing::WorkingFolderScope>(scratch.Path());
        ZBMapViewPlugin::Instance()->SetKey(kViewKey);
    }
    // The working folder is given back before the base class tears down, the reverse of the order
    // in SetUp.
    void TearDown() override {
        folder.reset();
        ServedMapTest::TearDown();
    }

    // Makes a view and waits for its map, because calls into the page mean nothing until its
    // script has run. A failed start is recorded and returned as null, so callers assert on the
    // result before using it; a wait that runs out is recorded too, but the view is still
    // returned.
    std::shared_ptr<MapViewWin32> MakeView() {
        std::shared_ptr<IMapView> view = ZBMapViewPlugin::Instance()->CreateMapView();
        auto made = std::dynamic_pointer_cast<MapViewWin32>(view);
        EXPECT_NE(made, nullptr);
        if (made != nullptr) {
            EXPECT_TRUE(testing::WaitForMap(*made));
        }
        return made;
    }

    // The T in front of a text and the bare N for none keep an empty answer ("T") apart from a
    // missing one ("N"). The Node.js script must use the same marks, since its output is compared
    // with these strings directly.
    static std::string Answer(MapViewWin32& view, const std::string& call) {
        const wke::jsValue value = view.WebView()->runJS(call.c_str());
        const char* text = wke::jsToString(view.WebView()->globalExec(), value);
        return text != nullptr ? "T" + std::string(text) : "N";
    }

    std::unique_ptr<zubo::testing::WorkingFolderScope> folder;
};

// The format may use one number or both, since printf ignores surplus arguments. %f keeps six
// decimals, so 30.5 is sent as 30.500000, and the 256-byte buffer cuts a longer text.
std::string Format(const char* format, double a, double b) {
    char text[256];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

// A step of a map state: what the engine does, and the command text it sends for it.
struct Step {
    std::function<void(IMapView&)> apply;
    // Node.js runs this text in place of the engine's call. It is empty for a step that is
    // expected to leave the page alone.
    std::string command;
};

// The lambda copies its values, because the step outlives this call.
Step Location(double lat, double lng) {
    return {[=](IMapView& v) { v.SetLocation({lat, lng, 0.0}); }, Format("setLocation(%f, %f)", lat, lng)};
}
Step Zoom(double zoom) {
    return {[=](IMapView& v) { v.SetZoom(zoom); }, Format("setAltitude(%f, 1)", zoom, 0.0)};
}
// Scrolling and zooming have page commands. Any other feature gets an empty one, so the comparison
// also shows that switching labels or buildings changes nothing in the page's answers.
Step Feature(int32_t feature, bool on) {
    const std::string command = feature == ENABLE_SCROLL_FEATURE
                                    ? (on ? "setScrollEnabled(1);" : "setScrollEnabled(0);")
                                : feature == ENABLE_ZOOM_FEATURE ? (on ? "setZoomEnabled(1);" : "setZoomEnabled(0);")
                                                                 : "";
    return {[=](IMapView& v) { v.EnableFeature(feature, on); }, command};
}
Step Style(const std::string& id) {
    return {[=](IMapView& v) { v.SetMapStyle(id); }, "setMapStyle('" + ScriptString(id) + "');"};
}

TEST_F(MapViewTest, TheEnginesCallsAnswerAsThePagesOwnFunctionsDoUnderNode) {
    // The states run from an untouched page through a zoom beyond the range, each feature switched
    // off, a style id with quotes and a backslash, and a switch turned off and on again, to a
    // latitude of 0.000001, the smallest step that %f still carries.
    const std::vector<std::vector<Step>> states = {
        {},
        {Location(30.5, 120.25), Zoom(12)},
        {Zoom(25), Feature(ENABLE_ZOOM_FEATURE, false), Style("midnight")},
        {Feature(ENABLE_SCROLL_FEATURE, false), Location(-10.125, 200.5), Zoom(3)},
        {Feature(LABEL_FEATURE, false), Feature(SHOW_BUILDING_FEATURE, true), Style("it's \\ \"x\"")},
        {Feature(ENABLE_ZOOM_FEATURE, false), Feature(ENABLE_ZOOM_FEATURE, true), Zoom(1), Location(0.000001, -0.5)},
    };
    // The order matters: the first eight calls read the state as the steps left it, the next five
    // change it, and the last three read it again. Setters stand in the list so that their own
    // answers are compared as well.
    const std::vector<std::string> calls = {
        "getLocation()",
        "getLatLngBounds()",
        "getAltitude()",
        "getMaxZoom()",
        "getMinZoom()",
        Format("convertCoordinate(%f, %f);", 23.0, 113.5),
        Format("convertToLatLng(%f, %f);", 100.0, 400.0),
        "testMapState()",
        "setLocation(1.000000, 2.000000)",
        "setAltitude(5.000000, 1)",
        "setZoomEnabled(1);",
        "setScrollEnabled(1);",
        "setMapStyle('x');",
        "getLocation()",
        "getAltitude()",
        "testMapState()",
    };
    std::string viewAnswers;
    std::string cases;
    std::string page;
    for (const std::vector<Step>& state : states) {
        // Each state starts from a fresh view, so nothing carries over from the one before.
        std::shared_ptr<MapViewWin32> view = MakeView();
        ASSERT_NE(view, nullptr);
        page = view->PagePath();
        std::string commands;
        for (const Step& step : state) {
            step.apply(*view);
            // The character 0x1f ends a command and separates calls, a tab parts commands from
            // calls and a newline ends the case. None of these may occur in a command, which is
            // why the style text has quotes and a backslash but no tab or line break.
            commands += step.command + "\x1f";
        }
        std::string joined;
        for (const std::string& call : calls) {
            viewAnswers += Answer(*view, call) + "\n";
            joined += (joined.empty() ? "" : "\x1f") + call;
        }
        cases += commands + "\t" + joined + "\n";
        // The typed reading of the same page.
        GeoCoord location;
        // By now the list of calls has run, so whatever the state was, the page stands at latitude
        // 1, longitude 2 and zoom 5.
        ASSERT_TRUE(view->GetLocation(&location));
        EXPECT_EQ(view->GetZoom(), 5.0);
        EXPECT_EQ(location.latitude, 1.0);
        EXPECT_EQ(location.longitude, 2.0);
        // Kept for Node.js: the view deletes its own page.
        std::filesystem::copy_file(view->PagePath(), scratch.Path() / "page.html",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::string casesPath = (scratch.Path() / "cases.txt").string();
    std::ofstream(casesPath, std::ios::binary) << cases;
    const std::string node = zubo::testing::CommandOutput(
        "node " ZUBO_MAPVIEW_FIXTURES "/run_page.js '" + (scratch.Path() / "page.html").string() +
        "' " ZUBO_MAPVIEW_FIXTURES "/test_map.js '" + casesPath + "'");
    // Both sides hold one line per call in the same order, so the first difference points to the
    // state and call that caused it.
    EXPECT_EQ(viewAnswers, node);
    // The answers hold the states: a zoom past the map type's range is its largest, a style its text.
    EXPECT_NE(viewAnswers.find("T19\n"), std::string::npos);
    // The state comes back as JSON, which escapes the backslash and the double quotes once more;
    // the single quote needs no escape there.
    EXPECT_NE(viewAnswers.find("\"style\":\"it's \\\\ \\\"x\\\"\""), std::string::npos) << viewAnswers;
    // Switching zoom off stops wheel and pinch together and leaves dragging on. The next line is
    // the opposite case.
    EXPECT_NE(viewAnswers.find("\"wheel\":false,\"dragging\":true,\"pinch\":false"), std::string::npos);
    EXPECT_NE(viewAnswers.find("\"wheel\":true,\"dragging\":false"), std::string::npos);
}

TEST_F(MapViewTest, AFreshViewOpensOnTheTemplatesPlaceWithTheKeyInItsRequest) {
    std::shared_ptr<MapViewWin32> view = MakeView();
    ASSERT_NE(view, nullptr);
    // The altitude starts at 7 to show that GetLocation writes it: the page reports no height, and
    // the field must come back as 0.
    GeoCoord location{0, 0, 7.0};
    ASSERT_TRUE(view->GetLocation(&location));
    EXPECT_EQ(location.latitude, 23.132282);
    EXPECT_EQ(location.longitude, 113.379792);
    EXPECT_EQ(location.altitude, 0.0);
    EXPECT_EQ(view->GetZoom(), 15.0);
    EXPECT_EQ(view->GetMaxZoom(), 19.0);
    EXPECT_EQ(view->GetMinZoom(), 3.0);
    EXPECT_EQ(view->GetCoordType(), COORD_BD09LL);
    EXPECT_NE(server->Requests().find(std::string("GET /api?v=3.0&ak=") + kViewKey + "\n"), std::string::npos)
        << server->Requests();
    GeoCoord northEast;
    GeoCoord southWest;
    ASSERT_TRUE(view->GetLocationBounds(&northEast, &southWest));
    // At zoom 15 a degree spans 256 * 32768 / 360, about 23302 pixels. From the centre to the edge
    // of a 512-pixel view are 256 pixels, which makes about 0.010986 degrees.
    const double half = 256.0 / (256.0 * 32768.0 / 360.0);
    EXPECT_DOUBLE_EQ(northEast.latitude, 23.132282 + half);
    EXPECT_DOUBLE_EQ(southWest.longitude, 113.379792 - half);
    float x = 0;
    float y = 0;
    ASSERT_TRUE(view->LocationToPixel({23.132282, 113.379792, 0}, &x, &y));
    EXPECT_NEAR(x, 256.0f, 1e-3);
    EXPECT_NEAR(y, 256.0f, 1e-3);
    GeoCoord under;
    ASSERT_TRUE(view->PixelToLocation(256.0f, 256.0f, &under));
    EXPECT_NEAR(under.latitude, 23.132282, 1e-6);
    // Out of the command's 256 bytes: not run, not cut.
    EXPECT_FALSE(view->LocationToPixel({1e300, 1e300, 0}, &x, &y));
}

TEST_F(MapViewTest, AnswersOfOnePieceNoneOrNoTextAreReadAsTheyCome) {
    std::shared_ptr<MapViewWin32> view = MakeView();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* page;
        bool reported;
        double lat;
        double lng;
    };
    // The result tells whether the page gave a text, not whether numbers were in it: an empty text
    // reports true and leaves both coordinates alone, while undefined, null and an exception
    // report false. In ',,7,x' the 7 becomes the latitude and the x leaves the longitude at -2.
    const Case cases[] = {
        {"getLocation = function () { return '12.5'; };", true, 12.5, -2.0},
        {"getLocation = function () { return ',,7,x'; };", true, 7.0, -2.0},
        {"getLocation = function () { return ''; };", true, -1.0, -2.0},
        {"getLocation = function () {};", false, -1.0, -2.0},
        {"getLocation = function () { return null; };", false, -1.0, -2.0},
        {"getLocation = function () { throw new Error('no'); };", false, -1.0, -2.0},
    };
    for (const Case& c : cases) {
        // This replaces the page's own function, and the replacement stays until the next case
        // overwrites it.
        view->WebView()->runJS(c.page);
        GeoCoord location{-1.0, -2.0, 3.0};
        EXPECT_EQ(view->GetLocation(&location), c.reported) << c.page;
        EXPECT_EQ(location.latitude, c.lat) << c.page;
        EXPECT_EQ(location.longitude, c.lng) << c.page;
    }
    view->WebView()->runJS("convertCoordinate = function () { return ''; };");
    float x = -1.0f;
    float y = -1.0f;
    // LocationToPixel is stricter than GetLocation, which accepts an empty text as an answer.
    EXPECT_FALSE(view->LocationToPixel({1, 2, 0}, &x, &y)) << "an empty text is no position";
    EXPECT_EQ(x, -1.0f);
}

// The picture of a state once the page has painted it: pictures are made while the caller goes on, so a
// paint shows one asked for before; the second asked for after the state changed shows it.
std::vector<uint8_t> SettledPicture(MapViewWin32& view) {
    const uint64_t before = view.WebView()->pictures();
    EXPECT_TRUE(zubo::testing::WaitFor(
        [&] {
            // Update belongs inside the polled condition: it is what asks for pictures, so waiting
            // without it would not move the counter.
            view.Update();
            return view.WebView()->pictures() >= before + 2;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }));
    view.Update();
    dyntex::LockedFrame locked = view.LockPixels();
    // No pixels give an empty vector, which the caller's size check turns into a failure.
    if (locked.frame.pixels == nullptr) {
        return {};
    }
    // The copy is made while the lock is still held, as the locked frame is released after the
    // return value is built. Rows follow each other without a gap, four bytes to a pixel.
    return {locked.frame.pixels, locked.frame.pixels + size_t(locked.frame.width) * locked.frame.height * 4};
}

TEST_F(MapViewTest, APaintedViewIsTheTestMapsPictureAsNumpyPaintsIt) {
    std::shared_ptr<MapViewWin32> view = MakeView();
    ASSERT_NE(view, nullptr);
    view->SetLocation({30.5, 120.25, 0});
    view->SetZoom(12);
    const std::vector<uint8_t> picture = SettledPicture(*view);
    ASSERT_EQ(picture.size(), size_t{512} * 512 * 4);
    const std::string path = (scratch.Path() / "view.bgra").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    EXPECT_EQ(
        zubo::testing::CommandOutput(
            ZUBO_MAPVIEW_PYTHON3 " " ZUBO_MAPVIEW_FIXTURES "/paint_test_map.py 30.5 120.25 12 512 512 '" + path + "'"),
        "0\n");
}

TEST_F(MapViewTest, TheMainWindowsMouseReachesEveryViewAtItsOffset) {
    std::shared_ptr<MapViewWin32> view = MakeView();
    ASSERT_NE(view, nullptr);
    // With this offset the window point 356,306 is the view's 256,256, its centre.
    view->SetOffset(100.0f, 50.0f);
    // The page notes the position of each event in its own coordinates, so the test sees what
    // arrived and not just what the map made of it.
    view->WebView()->runJS(
        "var seen = [];"
        "['mousedown', 'mouseup', 'wheel'].forEach(function (n) {"
        "  document.addEventListener(n, function (e) { seen.push(n + ' ' + e.clientX + ',' + e.clientY); }); });");
    static const win32::AppDesc desc{};
    ZBMapViewPlugin& plugin = *ZBMapViewPlugin::Instance();
    const auto press = [&](winapi::UINT message, int x, int y, winapi::WPARAM flags) {
        plugin.WndProc(desc, nullptr, message, flags, winapi::MAKELPARAM(x, y));
    };
    // This is the number of pixels to a degree at zoom 15, so a drag of 64 pixels is about
    // 0.002747 degrees.
    const double scale = 256.0 * 32768.0 / 360.0;
    struct Case {
        bool dragging;
        bool zooming;
        double lng;
        double zoom;
    };
    // Dragging 64 pixels right moves the centre 64 pixels west; a wheel notch away zooms in by one.
    const Case cases[] = {
        {true, true, 113.379792 - 64.0 / scale, 16.0},
        {true, false, 113.379792 - 64.0 / scale, 15.0},
        {false, true, 113.379792, 16.0},
    };
    for (const Case& c : cases) {
        // Place and zoom are reset for each case because the one before has moved the map.
        view->SetLocation({23.132282, 113.379792, 0});
        view->SetZoom(15);
        view->EnableFeature(ENABLE_SCROLL_FEATURE, c.dragging);
        view->EnableFeature(ENABLE_ZOOM_FEATURE, c.zooming);
        // The list is emptied last, so the waits below count the events of this case alone.
        view->WebView()->runJS("seen = [];");
        press(winapi::WM_LBUTTONDOWN, 356, 306, winapi::MK_LBUTTON);
        // The move is not among the recorded events, so press and release make the two that are
        // waited for. From 356 to 420 are the 64 pixels of the expected shift.
        press(winapi::WM_MOUSEMOVE, 420, 306, winapi::MK_LBUTTON);
        press(winapi::WM_LBUTTONUP, 420, 306, 0);
        // WebKit hands wheel turns on apart from the buttons: the drag ends first, at its zoom.
        EXPECT_TRUE(zubo::testing::WaitFor([&] { return Answer(*view, "seen.length") == "T2"; },
                                           [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }));
        // The wheel's point is the window's client point here: the test's window is none.
        view->OnMouseWheel(130, 70, 120, 0);
        // The page records the wheel event even where zooming is off, so the third event is waited
        // for in each case.
        EXPECT_TRUE(zubo::testing::WaitFor([&] { return Answer(*view, "seen.length") == "T3"; },
                                           [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }));
        // Sorting makes the text independent of the order in which the events were delivered.
        EXPECT_EQ(Answer(*view, "seen.sort().join(';')"), "Tmousedown 256,256;mouseup 320,256;wheel 30,20");
        GeoCoord location;
        ASSERT_TRUE(view->GetLocation(&location));
        EXPECT_DOUBLE_EQ(location.longitude, c.lng) << c.dragging << c.zooming;
        EXPECT_EQ(view->GetZoom(), c.zoom) << c.dragging << c.zooming;
    }
}

TEST_F(MapViewTest, ProvidersShowThePixelsWhileTheViewLives) {
    std::shared_ptr<MapViewWin32> view = MakeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDataProvider(dyntex::kProviderTypePBO), nullptr) << "no pixels before the first pass";
    SettledPicture(*view);
    std::shared_ptr<dyntex::IDataProvider> gl = view->GetDataProvider(dyntex::kProviderTypePBO);
    std::shared_ptr<dyntex::IDataProvider> d3d = view->GetDataProvider(dyntex::kProviderTypeDX9);
    ASSERT_NE(gl, nullptr);
    ASSERT_NE(d3d, nullptr);
    // Asking again for the same type gives the same provider while one is held, not a second copy.
    EXPECT_EQ(view->GetDataProvider(dyntex::kProviderTypePBO), gl);
    EXPECT_EQ(view->GetDataProvider(1), nullptr);
    EXPECT_EQ(gl->GetProviderType(), 0);
    EXPECT_EQ(d3d->GetProviderType(), 3);
    EXPECT_EQ(gl->GetPixelFormat().value, 0x0810203080820500ull);
    EXPECT_EQ(d3d->GetPixelFormat().value, 0x0810203080820100ull);
    EXPECT_EQ(gl->GetWidth(), 512u);
    EXPECT_TRUE(gl->IsDirty());
    auto* pbo = dynamic_cast<dyntex::IDataProviderPBO*>(gl.get());
    auto* dx9 = dynamic_cast<dyntex::IDataProviderDX9*>(d3d.get());
    ASSERT_NE(pbo, nullptr);
    ASSERT_NE(dx9, nullptr);
    EXPECT_EQ(pbo->GetDataSize(), 512u * 512 * 4);

    // A buffer a little larger than asked for: what lies past the size it is told stays.
    std::vector<uint8_t> block(512 * 512 * 4 + 16, 0xab);
    // With one byte missing the copy is refused as a whole and not cut short.
    pbo->Fill(block.data(), 512 * 512 * 4 - 1, 512, 512);
    EXPECT_EQ(block[0], 0xab) << "too small: nothing written";
    pbo->Fill(block.data(), 512 * 512 * 4, 512, 512);
    {
        // The inner scope drops the lock before the providers and the view are used again.
        dyntex::LockedFrame locked = view->LockPixels();
        EXPECT_EQ(std::memcmp(block.data(), locked.frame.pixels, 512 * 512 * 4), 0);
    }
    EXPECT_EQ(block[512 * 512 * 4], 0xab);
    // Rows lie 2400 bytes apart but hold 2048 bytes of pixels, which leaves a gap of 352. Byte
    // 2048 is the first of that gap, and byte 2403 is the fourth of the second row's first pixel,
    // which shows that the row starts at the pitch.
    std::vector<uint8_t> rows(600 * 4 * 512, 0xcd);
    dx9->Fill(rows.data(), 600 * 4, 512, 512);
    EXPECT_EQ(rows[512 * 4], 0xcd) << "the pitch's gap is left";
    EXPECT_EQ(rows[600 * 4 + 3], 0xff);

    view->SetSize(512, 512);
    EXPECT_TRUE(gl->IsDirty()) << "the same size keeps the pixels";
    view->SetSize(256, 128);
    EXPECT_FALSE(gl->IsDirty()) << "a new size waits for the next pass";
    // A zero side and one over the limit are both refused and leave the size at 256 by 128.
    view->SetSize(0, 10);
    view->SetSize(8193, 10);
    int32_t width = 0;
    int32_t height = 0;
    view->GetSize(&width, &height);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 128);
    EXPECT_EQ(lines->Count("mapview size 0x10 refused"), 1u);
    view->Update();
    // The provider reports the size of the pixels it can hand out, which follows a resize after
    // the next Update.
    EXPECT_EQ(gl->GetWidth(), 256u);
    EXPECT_EQ(gl->GetHeight(), 128u);

    const std::string page = view->PagePath();
    EXPECT_TRUE(std::filesystem::exists(page));
    // The providers still held here do not keep the view alive. They outlive it and then report no
    // pixels and a width of 0.
    view.reset();
    EXPECT_FALSE(std::filesystem::exists(page)) << "the view takes its page with it";
    EXPECT_FALSE(gl->IsDirty());
    EXPECT_EQ(gl->GetWidth(), 0u);
    // The earlier Fill overwrote this buffer, so the filler is laid again to make a further write
    // visible.
    std::fill(rows.begin(), rows.end(), 0xcd);
    dx9->Fill(rows.data(), 256 * 4, 256, 128);
    EXPECT_EQ(rows[0], 0xcd) << "a provider whose view went has nothing";
}

TEST_F(MapViewTest, PagesAreNumberedAndStartsThatFailSayWhy) {
    ZBMapViewPlugin& plugin = *ZBMapViewPlugin::Instance();
    // SetKey reports nothing itself; the key is judged when a view is made.
    plugin.SetKey("");
    EXPECT_EQ(plugin.CreateMapView(), nullptr);
    EXPECT_EQ(lines->Count("E Key of mapview is empty!"), 1u);
    plugin.SetKey(std::string(400, 'k'));
    EXPECT_EQ(plugin.CreateMapView(), nullptr);
    EXPECT_EQ(lines->Count("E Key of mapview is too long!"), 1u);
    plugin.SetKey(kViewKey);
    std::shared_ptr<MapViewWin32> first = MakeView();
    ASSERT_NE(first, nullptr);
    // Seven characters are the length of "mapview", and atoi stops at the dot of ".html".
    const int number = std::atoi(first->PagePath().c_str() + 7);
    EXPECT_EQ(first->PagePath(), "mapview" + std::to_string(number) + ".html");
    EXPECT_EQ(number, 0) << "refused keys do not count";
    // The next page's name taken by a folder: the number is used up all the same.
    const std::string blocked = "mapview" + std::to_string(number + 1) + ".html";
    // A folder cannot be opened for writing as a file, which makes writing the page fail without
    // changing any permissions.
    std::filesystem::create_directory(blocked);
    EXPECT_EQ(plugin.CreateMapView(), nullptr);
    EXPECT_EQ(lines->Count("E Failed to open tmp html path " + blocked), 1u);
    std::shared_ptr<MapViewWin32> second = MakeView();
    ASSERT_NE(second, nullptr);
    // Page 0 went to the first view and page 1 to the failed start, so this one is mapview2.html.
    EXPECT_EQ(second->PagePath(), "mapview" + std::to_string(number + 2) + ".html");
    // The empty key, the overlong key and the blocked page give one error each; a fourth would
    // mean that a successful start logged one.
    EXPECT_EQ(lines->Errors(), 3u);
}

}  // namespace
}  // namespace zubo::mapview

namespace zubo::mapview {
namespace {

// A texture's thread copies while the main thread paints, resizes and finally lets the view go.
TEST_F(MapViewTest, ProviderThreadsCopyWhileTheViewPaintsAndResizes) {
    std::shared_ptr<MapViewWin32> view = MakeView();
    ASSERT_NE(view, nullptr);
    // A provider is handed out once there are pixels, so one pass has to come before asking for
    // it.
    view->Update();
    std::shared_ptr<dyntex::IDataProvider> provider = view->GetDataProvider(dyntex::kProviderTypeDX9);
    ASSERT_NE(provider, nullptr);
    std::atomic<bool> done{false};
    std::atomic<int> copies{0};
    // From here to the join no assertion may return early: destroying a thread that is still
    // joinable ends the whole process.
    std::thread texture([&] {
        // The block holds 512 by 512 pixels, the largest size the view has in this test.
        std::vector<uint8_t> memory(512 * 512 * 4);
        while (!done.load()) {
            // Width and height are read by two calls, so a resize in between can pair an old width
            // with a new height. The check below bounds whatever pair results, and once the view
            // is gone both are 0.
            const uint32_t width = provider->GetWidth();
            const uint32_t height = provider->GetHeight();
            if (width * height * 4 <= memory.size()) {
                static_cast<dyntex::IDataProviderDX9*>(provider.get())->Fill(memory.data(), width * 4, width, height);
            }
            copies.fetch_add(1);
        }
    });
    for (int pass = 0; pass < 20; ++pass) {
        // The size changes on each pass, between 256 by 256 and 512 by 256, so copies keep meeting
        // pixels that are being replaced.
        view->SetSize(pass % 2 == 0 ? 256 : 512, 256);
        view->Update();
    }
    // The view goes while the other thread may be in the middle of Fill, which is the moment this
    // test is after.
    view.reset();
    // Waiting for 100 copies makes sure the thread really ran, even if the passes ended before it
    // got going.
    while (copies.load() < 100) {
        std::this_thread::yield();
    }
    done.store(true);
    // The join comes before the captured variables go out of scope, since the thread uses them by
    // reference.
    texture.join();
    EXPECT_FALSE(provider->IsDirty());
}

}  // namespace
}  // namespace zubo::mapview

namespace zubo::mapview {
namespace {

// Derives from the served-map fixture directly, because MapViewTest requires the display that this
// test takes away.
class MapViewWithoutDisplayTest : public testing::ServedMapTest {};

// No display: the web views never start, the view is refused and its page goes with it. The GTK thread
// is not tried again in this process.
TEST_F(MapViewWithoutDisplayTest, AViewNeedsTheWebViews) {
    // The fixture does not change the working folder here, so the test does it itself; the page
    // check below uses a relative name.
    const zubo::testing::WorkingFolderScope folder(scratch.Path());
    // The variable must be set before the first view is made, as the display is chosen when GTK
    // starts. It stays changed for the rest of the process.
    setenv("DISPLAY", ":2147483", 1);
    ZBMapViewPlugin& plugin = *ZBMapViewPlugin::Instance();
    plugin.SetKey(kViewKey);
    EXPECT_EQ(plugin.CreateMapView(), nullptr);
    EXPECT_EQ(lines->Count("E wkeCreateWebView create failed!"), 1u);
    EXPECT_FALSE(std::filesystem::exists("mapview0.html")) << "the refused view's page is gone";
    // The plug-in's idle and quit calls must also work when no view was ever made; returning from
    // them is all that is tested.
    plugin.OnIdle(win32::AppDesc{}, nullptr);
    plugin.OnQuit(win32::AppDesc{}, nullptr);
}

}  // namespace
}  // namespace zubo::mapview
