/*
 * Holds the library's switches as independent process-wide atomics, each with a setter and a
 * getter, so threads can read them without a lock.
 */
#include "zorodero/common/net_settings.h"

#include <algorithm>
#include <atomic>

namespace async {
namespace {

constexpr uint64_t kArqTimeoutMin = 5500;
constexpr uint64_t kArqTimeoutMax = 30000;

std::atomic<bool> g_useCondition{false};
std::atomic<bool> g_arqFastFlush{false};
// Starts at the upper bound, so the value is within the clamp range even before any call to
// set_arq_timeout.
std::atomic<uint64_t> g_arqTimeout{kArqTimeoutMax};
std::atomic<bool> g_arqRdcCheck{false};
std::atomic<uint32_t> g_maxRpcPerTick{200};
std::atomic<uint32_t> g_maxTimersPerTick{200};

}  // namespace

// This pair uses the default sequentially consistent order. The others are relaxed: each value is
// read whole, but orders no other memory.
void set_use_condition(bool on) { g_useCondition.store(on); }
bool use_condition() { return g_useCondition.load(); }

void set_arq_fast_flush(bool on) { g_arqFastFlush.store(on, std::memory_order_relaxed); }
bool arq_fast_flush() { return g_arqFastFlush.load(std::memory_order_relaxed); }

void set_arq_timeout(uint64_t milliseconds) {
    // 1000 is stored as 5500 and 60000 as 30000, so readers never see a value outside the bounds.
    g_arqTimeout.store(std::clamp(milliseconds, kArqTimeoutMin, kArqTimeoutMax), std::memory_order_relaxed);
}
uint64_t get_arq_timeout() { return g_arqTimeout.load(std::memory_order_relaxed); }

void use_arq_rdc_check(bool on) { g_arqRdcCheck.store(on, std::memory_order_relaxed); }
bool arq_rdc_check() { return g_arqRdcCheck.load(std::memory_order_relaxed); }

void set_max_rpc_processed_per_tick(uint32_t limit) { g_maxRpcPerTick.store(limit, std::memory_order_relaxed); }
uint32_t max_rpc_processed_per_tick() { return g_maxRpcPerTick.load(std::memory_order_relaxed); }

void set_max_timer_processed_per_tick(uint32_t limit) { g_maxTimersPerTick.store(limit, std::memory_order_relaxed); }
uint32_t max_timer_processed_per_tick() { return g_maxTimersPerTick.load(std::memory_order_relaxed); }

}  // namespace async
