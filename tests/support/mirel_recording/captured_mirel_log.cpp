/*
 * Routes the toolkit log into a mutex-guarded list that tests can query. The level sink is a
 * lambda holding the capture, while the text callback is a static function that finds it through
 * the atomic g_active; both end in Add(). Entries() copies the list under the lock, and the text
 * queries work on that copy.
 */
#include "tests/support/mirel_recording/captured_mirel_log.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/mirel2d/mirel/base/log.h"

namespace zubo::testing {
namespace {

std::atomic<CapturedMirelLog*> g_active{nullptr};

}  // namespace

CapturedMirelLog::CapturedMirelLog(bool withLevelSink) {
    // Set before the callback is installed, so that its first text already finds the capture.
    g_active.store(this);
    mirel2d::setLogCallback(&CapturedMirelLog::OnText);
    if (withLevelSink) {
        mirel2d::setLogLevelSink([this](int32_t level, const char* text) { Add({Sink::kLevelSink, level, text}); });
    }
}

CapturedMirelLog::~CapturedMirelLog() {
    mirel2d::setLogCallback(nullptr);
    // The lambda holds this object, so it must be uninstalled before the members go.
    mirel2d::setLogLevelSink({});
    mirel2d::setLogLevel(0);
    g_active.store(nullptr);
}

void CapturedMirelLog::OnText(const char* text) {
    if (CapturedMirelLog* active = g_active.load(); active != nullptr) {
        active->Add({Sink::kCallback, -1, text});
    }
}

void CapturedMirelLog::Add(Entry entry) {
    std::lock_guard<std::mutex> guard(mutex);
    entries.push_back(std::move(entry));
}

std::vector<CapturedMirelLog::Entry> CapturedMirelLog::Entries() const {
    std::lock_guard<std::mutex> guard(mutex);
    return entries;
}

std::vector<std::string> CapturedMirelLog::Texts() const {
    std::vector<std::string> texts;
    for (const Entry& entry : Entries()) {
        if (entry.sink == Sink::kCallback) {
            texts.push_back(entry.text);
        }
    }
    return texts;
}

size_t CapturedMirelLog::Count(const std::string& fragment) const {
    const std::vector<std::string> texts = Texts();
    // Counts texts, not occurrences: "ab" in the one text "abab" gives 1.
    return static_cast<size_t>(std::count_if(
        texts.begin(), texts.end(), [&](const std::string& text) { return text.find(fragment) != std::string::npos; }));
}

bool CapturedMirelLog::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

void CapturedMirelLog::Clear() {
    std::lock_guard<std::mutex> guard(mutex);
    entries.clear();
}

}  // namespace zubo::testing
