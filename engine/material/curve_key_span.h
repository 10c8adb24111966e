#pragma once

#include <cstddef>

namespace zubo::render {

// Where a time falls among the keys of a curve.
struct CurveKeySpan {
    bool hasKeys = false;
    // The key whose value holds (before the first key or from the last on), or the start of the
    // segment that runs to index + 1.
    size_t index = 0;
    bool inSegment = false;
    // Share of the segment behind the time, 0 to below 1.
    double fraction = 0.0;
};

// The span of the time among count keys whose times timeOf(i) gives. The segment starts at the
// last key not after the time, so its end lies after the time and its length is never 0, even
// among keys out of order; a time before every key (or NaN) holds the first key.
template <typename TimeOf>
CurveKeySpan FindCurveKeySpan(size_t count, float time, TimeOf timeOf) {
    CurveKeySpan span;
    if (count == 0) {
        return span;
    }
    span.hasKeys = true;
    size_t after = count;
    while (after > 0 && !(timeOf(after - 1) <= time)) {
        --after;
    }
    if (after == 0 || after == count) {
        span.index = after == 0 ? 0 : count - 1;
        return span;
    }
    span.index = after - 1;
    span.inSegment = true;
    const double start = timeOf(after - 1);
    const double fraction = (static_cast<double>(time) - start) / (static_cast<double>(timeOf(after)) - start);
    // A NaN or infinite key time holds the segment at its start rather than giving NaN.
    span.fraction = fraction >= 0.0 && fraction <= 1.0 ? fraction : 0.0;
    return span;
}

}  // namespace zubo::render
