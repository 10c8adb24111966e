/*
 * Passes prepared texts from the main thread to a crashing thread through two slots and an atomic
 * index.
 */
#include "engine/crashreport/crash_snapshot.h"

namespace zubo::crashreport {

void CrashSnapshot::Publish(CrashTexts texts) {
    if (crashing.load()) {
        return;
    }
    // Starting from -1 the first slot is 0, then the two alternate; the index moves only once the
    // slot is filled.
    const int next = current.load() == 0 ? 1 : 0;
    slots[next] = std::move(texts);
    current.store(next);
}

const CrashTexts* CrashSnapshot::BeginCrash() {
    crashing.store(true);
    const int index = current.load();
    return index < 0 ? nullptr : &slots[index];
}

const CrashTexts* CrashSnapshot::Current() const {
    const int index = current.load();
    return index < 0 ? nullptr : &slots[index];
}

}  // namespace zubo::crashreport
