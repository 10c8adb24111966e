#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zubo::testing {

// Installs both sinks of the toolkit log for its lifetime and keeps what reaches them, in
// arrival order; the threshold goes back to 0 at the end. One capture at a time; any thread may
// log into it.
class CapturedMirelLog {
public:
    enum class Sink { kCallback, kLevelSink };
    struct Entry {
        Sink sink;
        // The level sink's level; -1 for the text callback, which is given none.
        int32_t level;
        std::string text;
        bool operator==(const Entry&) const = default;
    };

    // Without the level sink only the text callback is installed.
    explicit CapturedMirelLog(bool withLevelSink = true);
    ~CapturedMirelLog();
    CapturedMirelLog(const CapturedMirelLog&) = delete;
    CapturedMirelLog& operator=(const CapturedMirelLog&) = delete;

    std::vector<Entry> Entries() const;
    // The texts the text callback received.
    std::vector<std::string> Texts() const;
    bool Contains(const std::string& fragment) const;
    size_t Count(const std::string& fragment) const;
    void Clear();

private:
    static void OnText(const char* text);
    void Add(Entry entry);

    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

}  // namespace zubo::testing
