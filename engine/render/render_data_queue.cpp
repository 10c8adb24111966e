/*
 * Keeps a duplicate-free waiting list of render data and prepares it in batches, in the order
 * queued.
 */
#include "engine/render/render_data_queue.h"

#include <algorithm>

#include "engine/render/i_render_data.h"

namespace zubo::render {

void RenderDataQueue::Add(IRenderData* data) {
    if (data != nullptr && std::find(waiting.begin(), waiting.end(), data) == waiting.end())
        waiting.push_back(data);
}

void RenderDataQueue::Remove(IRenderData* data) {
    waiting.erase(std::remove(waiting.begin(), waiting.end(), data), waiting.end());
}

void RenderDataQueue::PrepareAll() {
    std::vector<IRenderData*> turn;
    // The loop walks a local list, so an Add made inside Prepare cannot invalidate its iterators.
    turn.swap(waiting);
    for (IRenderData* data : turn)
        data->Prepare();
}

}  // namespace zubo::render
