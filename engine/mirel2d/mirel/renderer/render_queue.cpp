/*
 * Files each command under one of three runs as it arrives, orders the two signed runs on request,
 * and reads the three as one sequence. Commands are held by plain pointer, so clear() forgets them
 * without freeing them.
 */
#include "engine/mirel2d/mirel/renderer/render_queue.h"

#include <algorithm>

#include "engine/mirel2d/mirel/renderer/render_command.h"

namespace mirel2d {

void RenderQueue::push_back(RenderCommand* command) {
    const float z = command->getGlobalOrder();
    if (z < 0.0f) {
        negative.push_back(command);
    } else if (z > 0.0f) {
        positive.push_back(command);
    } else {
        // NaN fails both comparisons and lands here, which keeps it out of the sorts, where it
        // would break the ordering std::sort relies on.
        zero.push_back(command);
    }
}

void RenderQueue::sort() {
    auto byGlobalOrder = [](const RenderCommand* a, const RenderCommand* b) {
        return a->getGlobalOrder() < b->getGlobalOrder();
    };
    std::sort(negative.begin(), negative.end(), byGlobalOrder);
    std::sort(positive.begin(), positive.end(), byGlobalOrder);
}

RenderCommand* RenderQueue::operator[](size_t index) const {
    if (index < negative.size()) {
        return negative[index];
    }
    // With 2 negative and 3 zero commands, index 4 becomes 2 and picks the last zero one, while
    // index 5 becomes 3 and then 0 in the positive run. The index must be below size(), as nothing
    // checks it.
    index -= negative.size();
    if (index < zero.size()) {
        return zero[index];
    }
    return positive[index - zero.size()];
}

void RenderQueue::clear() {
    negative.clear();
    zero.clear();
    positive.clear();
}

}  // namespace mirel2d
