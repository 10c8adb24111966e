#pragma once

#include <cstdint>

namespace async {

// The library-wide switches the scripts set from the main thread. They are read on the I/O side
// too, so each is an atomic; a change reaches later connections only.

// The poll's pause waits on a condition (that nothing signals) instead of sleeping.
void set_use_condition(bool on);
bool use_condition();

// Copied by every ARQ connection when it is made.
void set_arq_fast_flush(bool on);
bool arq_fast_flush();

// Clamped to 5500..30000 milliseconds.
void set_arq_timeout(uint64_t milliseconds);
uint64_t get_arq_timeout();

// Read by an ARQ connection when it makes its control block.
void use_arq_rdc_check(bool on);
bool arq_rdc_check();

// One poll runs at most the limit + 1 queued calls and the limit + 1 due timers (200 at start).
void set_max_rpc_processed_per_tick(uint32_t limit);
uint32_t max_rpc_processed_per_tick();
void set_max_timer_processed_per_tick(uint32_t limit);
uint32_t max_timer_processed_per_tick();

}  // namespace async
