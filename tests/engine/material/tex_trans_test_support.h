#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/material/xml_serializer.h"
#include "engine/utils/frame_time_control.h"
#include "engine/utils/log_front.h"
#include "tests/engine/material/res_folder.h"
#include "tests/support/recording_log.h"

namespace zubo::render::material_test {

// The keyframe fixture's text (tests/engine/material/fixtures/tex_trans/uv_anim.xml).
inline std::string KeyframeFixture() {
    std::ifstream in(ZUBO_MATERIAL_FIXTURES "/tex_trans/uv_anim.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A resource folder holding the keyframe fixture as "anim/uv.xml", a recording log and a frame
// time control fixed at 10 ms a frame.
class TexTransWorld {
public:
    TexTransWorld() {
        res.Write("anim/uv.xml", KeyframeFixture(), 0);
        previousLog = common::GetEngineLog();
        common::SetEngineLog(&log);
        frameTime.SetFixedFrameTime(10.0f);
    }
    ~TexTransWorld() { common::SetEngineLog(previousLog); }
    TexTransWorld(const TexTransWorld&) = delete;
    TexTransWorld& operator=(const TexTransWorld&) = delete;

    ResFolder res;
    testing::RecordingLog log;
    FrameTimeControl frameTime;

private:
    common::ILog* previousLog = nullptr;
};

// A text document opened and entered at its "Material" root.
inline std::unique_ptr<XmlSerializer> OpenMaterial(const std::string& text) {
    auto serializer = std::make_unique<XmlSerializer>();
    if (!serializer->Open(text.data(), static_cast<uint32_t>(text.size())) ||
        !serializer->EnterOrAddChild("Material")) {
        return nullptr;
    }
    return serializer;
}

}  // namespace zubo::render::material_test
