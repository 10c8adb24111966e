#pragma once

#include <atomic>
#include <string>

#include "engine/crashreport/local_time.h"

namespace zubo::crashreport {

// What the crash path writes besides the dump, prepared on the main thread whenever a parameter, a
// condition or the version changes, so that a crashing thread reads it without allocating.
struct CrashTexts {
    std::string paramText;  // the parameter file's text
    std::string paramJson;  // the same parameters as JSON
    std::string crashDumpFolder;
    std::string fullDumpFolder;
    std::string dataFolder;  // the folders above are made from here on down
    bool fullDump = false;
    ZoneSnapshot zone;
};

// Two slots of texts: the main thread fills the one not in force and then puts it in force; the
// crashing thread stops all publishing before it reads. A publisher that saw no crash begin writes
// only the slot the crashing thread cannot have taken.
class CrashSnapshot {
public:
    // Main thread only.
    void Publish(CrashTexts texts);
    // Any thread, once: stops publishing and returns the texts in force, null before the first
    // publication.
    const CrashTexts* BeginCrash();
    // The texts in force, for the main thread.
    const CrashTexts* Current() const;

private:
    CrashTexts slots[2];
    std::atomic<int> current{-1};
    std::atomic<bool> crashing{false};
};

}  // namespace zubo::crashreport
