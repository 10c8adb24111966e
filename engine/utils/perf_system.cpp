#include "engine/utils/perf_system.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <set>

#include "engine/utils/elapsed_time.h"
#include "engine/utils/perf_counter.h"
#include "engine/utils/thread.h"
#include "engine/utils/trace_api.h"

namespace zubo::utils {
namespace {

// "帧数" (frame number) in GBK.
constexpr const char* kFrameColumn = "\xd6\xa1\xca\xfd";
constexpr const char* kSettingsFile = "output_setting.ini";
constexpr const char* kSettingsSection = "[Items]";

int32_t ToInt(double value) {
    if (!(value > static_cast<double>(INT32_MIN)))
        return value != value ? 0 : INT32_MIN;
    if (value >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::set<std::string> ReadSettingNames(const std::string& path, bool* exists) {
    std::set<std::string> names;
    std::ifstream file(path);
    *exists = file.is_open();
    std::string line;
    while (std::getline(file, line)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            names.insert(line.substr(0, equals));
    }
    return names;
}

}  // namespace

PerfSystem& PerfSystem::Instance() {
    static PerfSystem instance;
    return instance;
}

PerfSystem::PerfSystem(Clock clock) : clock(clock != nullptr ? clock : common::GetElapsedTimeMs) {
    timeBase = this->clock();
    categories.set();
    for (size_t id = 32; id <= 35; ++id)
        categories.reset(id);
    listeners.push_back(&logger);
    listeners.push_back(&sender);
}

PerfSystem::~PerfSystem() = default;

IPerfTimer* PerfSystem::CreateTimer(const char* name) {
    if (name == nullptr)
        return nullptr;
    auto found = timers.find(name);
    if (found != timers.end())
        return found->second.get();
    PerfTimer* parent = tree.Current()->timer;
    auto timer = std::make_unique<PerfTimer>(name, parent, this);
    PerfTimer* made = timer.get();
    timers.emplace(name, std::move(timer));
    return made;
}

IPerfTimer* PerfSystem::FindTimer(const char* name) {
    if (name == nullptr)
        return nullptr;
    auto found = timers.find(name);
    return found == timers.end() ? nullptr : found->second.get();
}

IPerfCounter* PerfSystem::CreateCounter(const char* name) {
    if (name == nullptr)
        return nullptr;
    auto found = counters.find(name);
    if (found != counters.end())
        return found->second.get();
    auto counter = std::make_unique<PerfCounter>(name);
    PerfCounter* made = counter.get();
    counters.emplace(name, std::move(counter));
    return made;
}

IPerfCounter* PerfSystem::FindCounter(const char* name) {
    if (name == nullptr)
        return nullptr;
    auto found = counters.find(name);
    return found == counters.end() ? nullptr : found->second.get();
}

void PerfSystem::BeginFrame() {
    if (nesting == 0) {
        Report();
    }
    ClearCurrent();
    tree.Clear();
    ++frame;
    nesting = 0;
    // 0 means no tracing frame was set
    if (startFrame != 0 && frame == startFrame) {
        ResumeTracing();
    }
}

void PerfSystem::EndFrame() {
    ++nesting;
    if (nesting == 1) {
        // kept first, so that the report judges the frame it reports
        KeepCurrent();
        Report();
    }
    ClearCurrent();
    tree.Clear();
}

void PerfSystem::Tick() {
    // every reportInterval frames from frame 1 on (an interval of 1 is every frame)
    if (reportInterval != 0 && frame % reportInterval == 1 % reportInterval) {
        WriteCounterRow();
        WriteMemoryRow();
    }
    if (stopFrame != 0 && frame == stopFrame) {
        PauseTracing();
    }
}

void PerfSystem::Send(uint32_t a, uint32_t b, uint32_t c) {
    if (IPerfReportChannel* channel = sender.Channel())
        channel->OnSend(a, b, c);
}

void PerfSystem::SetMainThread(uint32_t threadId) {
    if (mainThread == 0)
        mainThread = threadId;
}

void PerfSystem::SetTracingFrames(uint32_t start, uint32_t stop) {
    startFrame = start;
    stopFrame = stop;
}

void PerfSystem::StartTimer(PerfTimer* timer) {
    if (!OnMainThread())
        return;
    tree.Enter(timer);
    timer->startTime = Now();
    timer->childTime = 0.0;
}

void PerfSystem::StopTimer(PerfTimer* timer) {
    // a stop that does not match the innermost running timer (one that ran across a frame
    // boundary, say) has no node to close
    if (!OnMainThread() || tree.Current()->timer != timer)
        return;
    PerfCallTree::Node* stopped = tree.Current();
    PerfCallTree::Node* parent = tree.Leave();
    const double elapsed = Now() - timer->startTime;
    stopped->time += elapsed;
    if (parent->timer != nullptr) {
        parent->childTime += elapsed;
        parent->timer->childTime += elapsed;
    }
    timer->value += elapsed;
    timer->count += 1.0;
}

bool PerfSystem::OnMainThread() const { return mainThread != 0 && common::GetCurrentThreadId() == mainThread; }

double PerfSystem::Now() const { return clock() - timeBase; }

void PerfSystem::Report() {
    if (!enabled)
        return;
    for (IPerfListener* listener : listeners) {
        listener->BeginReport(frame, nesting);
        for (auto& [name, timer] : timers)
            listener->OnTimer(timer.get());
        ReportNode(listener, tree.Root());
        listener->BeginCounters();
        listener->OnFrame(frame, nesting);
        for (auto& [name, counter] : counters) {
            listener->OnCounter(name.c_str(), ToInt(counter->value), ToInt(counter->count));
        }
        listener->EndReport();
    }
}

void PerfSystem::ReportNode(IPerfListener* listener, PerfCallTree::Node* node) {
    listener->EnterNode(node->timer, node->time, node->childTime);
    for (auto& child : node->children)
        ReportNode(listener, child.second);
    listener->LeaveNode();
}

void PerfSystem::ClearCurrent() {
    for (auto& entry : counters)
        entry.second->ClearCurrent();
    for (auto& entry : timers)
        entry.second->ClearCurrent();
}

void PerfSystem::KeepCurrent() {
    for (auto& entry : counters)
        entry.second->KeepCurrent();
    for (auto& entry : timers)
        entry.second->KeepCurrent();
}

void PerfSystem::WriteCounterRow() {
    std::string header = kFrameColumn;
    std::string row = "\n" + std::to_string(frame);
    for (auto& [name, counter] : counters) {
        header += "," + name;
        row += "," + std::to_string(ToInt(counter->lastValue));
    }
    counterFile.Write(outputFolder, header, row);
}

void PerfSystem::WriteMemoryRow() {
    std::string header = kFrameColumn;
    std::string row = "\n" + std::to_string(frame);
    for (auto& [name, selection] : items) {
        if (selection <= 0)
            continue;
        header += "," + name;
        if (auto counter = counters.find(name); counter != counters.end()) {
            row += "," + std::to_string(ToInt(counter->second->lastValue));
        } else if (auto timer = timers.find(name); timer != timers.end()) {
            row += "," + Format("%.4lf", timer->second->lastValue);
        } else {
            row += ",";
        }
    }
    memoryFile.Write(outputFolder, header, row);
    RecordNewItems();
}

void PerfSystem::RecordNewItems() {
    std::vector<std::string> added;
    for (auto& entry : counters) {
        if (items.emplace(entry.first, 0).second)
            added.push_back(entry.first);
    }
    for (auto& entry : timers) {
        if (items.emplace(entry.first, 0).second)
            added.push_back(entry.first);
    }
    if (added.empty())
        return;
    const std::string path = OutputPath(kSettingsFile);
    bool exists = false;
    const std::set<std::string> listed = ReadSettingNames(path, &exists);
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr)
        return;
    if (!exists)
        std::fprintf(file, "%s\n", kSettingsSection);
    for (const std::string& name : added) {
        if (listed.count(name) == 0)
            std::fprintf(file, "%s=0\n", name.c_str());
    }
    std::fclose(file);
}

bool PerfSystem::LoadOutputSettings() {
    std::ifstream file(OutputPath(kSettingsFile));
    if (!file.is_open())
        return false;
    std::string line;
    std::getline(file, line);  // the section line
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        if (line.empty() || equals == std::string::npos)
            continue;
        items[line.substr(0, equals)] = static_cast<int32_t>(std::strtol(line.c_str() + equals + 1, nullptr, 10));
    }
    return true;
}

void PerfSystem::ReleaseAll() {
    tree.Clear();
    counters.clear();
    timers.clear();
}

std::string PerfSystem::OutputPath(const char* name) const {
    return outputFolder.empty() ? name : outputFolder + "/" + name;
}

}  // namespace zubo::utils
