#pragma once

// What the map-view tests share: the loopback stand-in of the web-map service
// (tests/fixtures/mapview/map_server.py) named by the service option, a log adapter that keeps the
// module's lines, and the wait for a view's page to have shown its map.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/plugins/mapview/i_map_view.h"
#include "engine/plugins/mapview/mapview_log.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "tests/support/kept_options.h"
#include "tests/support/page_server.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace zubo::mapview::testing {

class KeptLines final : public LogInterface {
public:
    void Error(const char* text) override { Keep("E ", text); }
    void Warning(const char* text) override { Keep("W ", text); }
    void Message(int32_t, const char* text) override { Keep("M ", text); }

    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> guard(mutex);
        return lines;
    }
    // Error lines.
    size_t Errors() {
        size_t count = 0;
        for (const std::string& line : Lines()) {
            count += line.rfind("E ", 0) == 0 ? 1 : 0;
        }
        return count;
    }
    size_t Count(const std::string& part) {
        size_t count = 0;
        for (const std::string& line : Lines()) {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

private:
    void Keep(const char* kind, const char* text) {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(std::string(kind) + text);
    }

    std::mutex mutex;
    std::vector<std::string> lines;
};

inline void LoadMapViewOptions(const std::string& attributes) {
    utils::XmlDocHandle config;
    const std::string text = "<zubo><mapview " + attributes + "/></zubo>";
    ASSERT_TRUE(config.LoadBuffer(text.data(), text.size()));
    utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
}

// The server for the test's life, the options pointing at it and the module's lines kept.
class ServedMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.Path().empty());
        server = std::make_unique<zubo::testing::PageServer>(ZUBO_MAPVIEW_FIXTURES "/map_server.py", scratch.Path());
        ASSERT_TRUE(server->Serves());
        LoadMapViewOptions("ServiceAddress='" + server->Address("") + "'");
        MapViewLog().Install(lines);
    }
    void TearDown() override { MapViewLog().Install(nullptr); }

    zubo::testing::ScratchFolder scratch{"mapview"};
    zubo::testing::KeptOptions options;
    std::unique_ptr<zubo::testing::PageServer> server;
    std::shared_ptr<KeptLines> lines = std::make_shared<KeptLines>();
};

// Until the page's map answers; false after two minutes.
inline bool WaitForMap(IMapView& view) {
    return zubo::testing::WaitFor(
        [&] {
            GeoCoord location;
            return view.GetLocation(&location);
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
}

}  // namespace zubo::mapview::testing
