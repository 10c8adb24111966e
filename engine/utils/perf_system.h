#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/utils/i_perf_system.h"
#include "engine/utils/perf_call_tree.h"
#include "engine/utils/perf_csv_file.h"
#include "engine/utils/perf_logger.h"
#include "engine/utils/perf_sender.h"

namespace zubo::utils {

class PerfCounter;
class PerfTimer;

// The frame profiler of the main thread: named timers build each frame's call tree, named
// counters add up values, and each frame's figures go to the listeners and, every
// reportInterval frames, to "counter_info.csv" and "memory_info.csv".
class PerfSystem final : public IPerfSystem {
public:
    using Clock = double (*)();

    static PerfSystem& Instance();

    // Null reads the engine clock.
    explicit PerfSystem(Clock clock = nullptr);
    ~PerfSystem();
    PerfSystem(const PerfSystem&) = delete;
    PerfSystem& operator=(const PerfSystem&) = delete;

    void SetEnabled(bool value) override { enabled = value; }
    bool IsEnabled() const override { return enabled; }
    IPerfTimer* CreateTimer(const char* name) override;
    IPerfTimer* FindTimer(const char* name) override;
    IPerfCounter* CreateCounter(const char* name) override;
    IPerfCounter* FindCounter(const char* name) override;
    void BeginFrame() override;
    void EndFrame() override;
    void Tick() override;
    void AddListener(IPerfListener* listener) override { listeners.push_back(listener); }
    void Send(uint32_t a, uint32_t b, uint32_t c) override;
    bool IsCategoryEnabled(uint32_t id) const override { return id < categories.size() && categories[id]; }
    void SetMainThread(uint32_t threadId) override;

    // 0 writes no CSV rows.
    void SetReportInterval(uint32_t frames) { reportInterval = frames; }
    // Frames at which the tracing collector resumes and pauses.
    void SetTracingFrames(uint32_t start, uint32_t stop);
    // Where the CSV files and "output_setting.ini" live; empty is the working folder.
    void SetOutputFolder(std::string folder) { outputFolder = std::move(folder); }
    void SetReportChannel(IPerfReportChannel* channel) { sender.SetChannel(channel); }
    // Reads the column selection of "memory_info.csv"; false when the file cannot be read.
    bool LoadOutputSettings();
    void WriteCounterRow();
    void WriteMemoryRow();
    // Deletes every counter and timer.
    void ReleaseAll();

    uint32_t Frame() const { return frame; }
    uint32_t MainThread() const { return mainThread; }
    const std::map<std::string, int32_t>& Items() const { return items; }
    PerfCallTree& Tree() { return tree; }

    // The timers' side of the call tree.
    void StartTimer(PerfTimer* timer);
    void StopTimer(PerfTimer* timer);

private:
    bool OnMainThread() const;
    double Now() const;
    void Report();
    void ReportNode(IPerfListener* listener, PerfCallTree::Node* node);
    void ClearCurrent();
    void KeepCurrent();
    std::string OutputPath(const char* name) const;
    void RecordNewItems();

    Clock clock;
    double timeBase;
    bool enabled = true;
    std::map<std::string, std::unique_ptr<PerfCounter>> counters;
    std::map<std::string, std::unique_ptr<PerfTimer>> timers;
    std::map<std::string, int32_t> items;
    PerfCallTree tree;
    uint32_t frame = 0;
    int32_t nesting = 0;
    uint32_t startFrame = 0;
    uint32_t stopFrame = 0;
    uint32_t mainThread = 0;
    uint32_t reportInterval = 0;
    PerfLogger logger;
    PerfSender sender{this};
    std::vector<IPerfListener*> listeners;
    std::bitset<256> categories;
    std::string outputFolder;
    PerfCsvFile counterFile{"counter_info"};
    PerfCsvFile memoryFile{"memory_info"};
};

}  // namespace zubo::utils
