/*
 * Gives tests an effect manager that runs without a real renderer or graphics device. The fixture
 * initialises a recording device, then hands the manager a host whose answers are plain public
 * fields, so a test changes behaviour by assigning to them before or between calls. Pipeline
 * contexts the manager registers are kept in a list for inspection. Derived fixtures call the base
 * SetUp first and then write their effect files into the resource folder.
 */
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/fx/effect_compiler.h"
#include "engine/fx/vespra_curve_animation.h"
#include "engine/material/effect_mgr.h"
#include "engine/material/i_effect_host.h"
#include "engine/render/quality_tables.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/material/res_folder.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::render::material_test {

// A curve animation that holds its time as its value.
class ClockCurveAnimation final : public Vespra::CurveAnimation {
public:
    static RefPtr<Vespra::CurveAnimation> Make() { return RefPtr<Vespra::CurveAnimation>(new ClockCurveAnimation()); }
    // The time is not clamped to the duration: 1.5 gives four times 1.5 although the curve lasts
    // 1.
    void Evaluate(float at, float out[4]) override { out[0] = out[1] = out[2] = out[3] = at; }
    float GetDuration() const override { return 1.0f; }
};

// The renderer side of the effect manager over the recording device; tests set the answers.
class StandInEffectHost final : public IEffectHost {
public:
    device::ZuboDevice& GetDevice() override { return device; }
    int32_t GetRenderQuality() override { return renderQuality; }
    bool IsHdrPipelineOn() override { return hdr; }
    const QualityTables& GetQualityTables() override { return tables; }
    int32_t GetEffectQualityLevel() override { return effectQuality; }
    double GetTimeMs() override { return timeMs; }
    bool IsSharingOff() override { return sharingOff; }
    bool IsImmediateMode() override { return immediate; }
    Vespra::CurveAnimationMaker GetCurveAnimationMaker() override { return &ClockCurveAnimation::Make; }
    void RegisterPipelineContext(const std::shared_ptr<fx::PipelineContext>& context) override {
        registered.push_back(context);
    }

    // The render quality document's tables from its text.
    void LoadTables(const std::string& text) {
        utils::XmlDocHandle document;
        // A failed parse returns from this helper only; the calling test goes on with the tables
        // as they were.
        ASSERT_TRUE(document.LoadBuffer(text.data(), text.size()));
        tables.Load(*document.Get());
    }

    testing::RecordingDevice device;
    QualityTables tables;
    int32_t renderQuality = 1;
    bool hdr = false;
    int32_t effectQuality = 2;
    // In milliseconds: 2500.0 reaches uniform expressions as 2.5.
    double timeMs = 0.0;
    std::atomic<bool> sharingOff{false};
    std::atomic<bool> immediate{true};
    std::vector<std::shared_ptr<fx::PipelineContext>> registered;
};

// An effect manager on the stand-in host, over a fresh resource folder.
class EffectMgrFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.device.Initialize(device::DeviceParams{}));
        effects.SetHost(&host);
    }
    void TearDown() override { fx::SetEffectFrontEnd(nullptr); }

    // Members are destroyed in reverse order, so the manager goes before the host it points to.
    testing::EngineWideLog log;
    ResFolder res;
    StandInEffectHost host;
    EffectMgr effects;
};

}  // namespace zubo::render::material_test
