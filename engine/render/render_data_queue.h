#pragma once

#include <vector>

namespace zubo::render {

class IRenderData;

// The render data waiting for their preparation, in the order they were queued; data queued twice
// before they are prepared are prepared once. Main thread.
class RenderDataQueue {
public:
    void Add(IRenderData* data);
    // Data destroyed before their turn leave the queue.
    void Remove(IRenderData* data);
    // Prepares and empties the queue; data queued while it runs wait for the next call.
    void PrepareAll();
    size_t GetCount() const { return waiting.size(); }

private:
    std::vector<IRenderData*> waiting;
};

}  // namespace zubo::render
