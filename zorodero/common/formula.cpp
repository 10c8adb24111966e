/*
 * Reads the system clock as whole microseconds. This is wall time, so a clock adjustment can make
 * a later reading smaller than an earlier one.
 */
#include "zorodero/common/formula.h"

#include <chrono>

#include "zorodero/common/cache_log_stream.h"

namespace async {

int64_t timestamp_microseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void init_timestamp() {
    ZORODERO_LOG("INFO") << "async::init_timestamp"
                         << " use invariant chrono timestamp: " << timestamp_microseconds() << ":"
                         << timestamp_frequency;
}

}  // namespace async
