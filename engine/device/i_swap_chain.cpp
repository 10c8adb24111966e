/*
 * Keeps one process-wide pointer to a primary swap chain, claimed in the constructor and cleared
 * in the destructor through an atomic. The recording methods are defaults that log an error and
 * start nothing.
 */
#include "engine/device/i_swap_chain.h"

#include <atomic>

#include "engine/utils/log_front.h"

namespace zubo::device {

namespace {

std::atomic<ISwapChain*> firstPrimary{nullptr};

void LogMobileOnly(const char* operation) {
    common::LogError("[%s]Video recording is only available on IOS/Android when ZUBO_USE_GAMERECORDER is eanbled!",
                     operation);
}

}  // namespace

ISwapChain::ISwapChain(bool primary) : primary(primary) {
    if (primary) {
        ISwapChain* none = nullptr;
        // Succeeds only while the pointer is null, so a second primary leaves the first one in
        // place.
        firstPrimary.compare_exchange_strong(none, this);
    }
}

ISwapChain::~ISwapChain() {
    if (primary) {
        firstPrimary.store(nullptr);
    }
}

ISwapChain* ISwapChain::GetPrimary() { return firstPrimary.load(); }

void* ISwapChain::QueryType(int32_t typeId) { return typeId == kTypeId ? this : IRenderTarget::QueryType(typeId); }

bool ISwapChain::IsRecordingVideo() { return recording; }

// False tells the caller nothing was started; the recording flag is left untouched.
bool ISwapChain::StartRecordingVideo() {
    LogMobileOnly("StartRecordingVideo");
    return false;
}

bool ISwapChain::StopRecordingVideo() {
    LogMobileOnly("StopRecordingVideo");
    return false;
}

void ISwapChain::PauseRecordingVideo() { LogMobileOnly("PauseRecordingVideo"); }

void ISwapChain::ResumeRecordingVideo() { LogMobileOnly("ResumeRecordingVideo"); }

}  // namespace zubo::device
