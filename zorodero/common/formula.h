#pragma once

#include <cstdint>

namespace async {

// The library's clock: the system clock in microseconds since 1970-01-01 (UTC), 1,000,000 ticks
// a second. init_timestamp fixes it and files the line that says so.
constexpr int64_t timestamp_frequency = 1000000;
void init_timestamp();
int64_t timestamp_microseconds();

}  // namespace async
