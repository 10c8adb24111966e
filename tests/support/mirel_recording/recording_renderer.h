#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/render_queue.h"

namespace zubo::testing {

// A renderer that keeps the real queue order (each queue sorted by global Z, the zero run in
// arrival order, a group's queue in the group command's place), runs custom commands and records
// every other command it reaches instead of drawing it.
class RecordingRenderer : public mirel2d::IRenderer {
public:
    RecordingRenderer();
    ~RecordingRenderer() override;
    RecordingRenderer(const RecordingRenderer&) = delete;
    RecordingRenderer& operator=(const RecordingRenderer&) = delete;

    void attachView() override { viewAttached = true; }
    void addCommand(mirel2d::RenderCommand* command, int32_t renderQueue) override;
    void addCommand(mirel2d::RenderCommand* command) override { addCommand(command, groupStack.back()); }
    void pushGroup(int32_t renderQueue) override { groupStack.push_back(renderQueue); }
    void popGroup() override { groupStack.pop_back(); }
    int32_t createRenderQueue() override;
    void render() override;
    void clean() override;
    bool hasQueuedCommands() const override;
    void setClearColor(const mirel2d::Color4F& color) override { clearColor = color; }
    int32_t getDrawnBatches() const override { return drawnBatches; }
    void addDrawnBatches(int32_t count) override { drawnBatches += count; }
    int32_t getDrawnVertices() const override { return drawnVertices; }
    void addDrawnVertices(int32_t count) override { drawnVertices += count; }
    void clearDrawStats() override { drawnBatches = drawnVertices = 0; }
    mirel2d::GroupCommandManager* getGroupCommandManager() override { return groupManager; }
    bool checkVisibility(const mirel2d::Mat4&, const mirel2d::Size&) override { return visible; }
    void recycleBuffers() override { ++recycles; }
    bool isViewAttached() const { return viewAttached; }

    // The commands other than custom and group ones, in the order they were reached.
    std::vector<const mirel2d::RenderCommand*> drawn;
    mirel2d::Color4F clearColor;
    bool visible = true;
    int recycles = 0;

protected:
    // Each command other than custom and group ones, in queue order.
    virtual void reach(const mirel2d::RenderCommand* command) { drawn.push_back(command); }

private:
    void visit(const mirel2d::RenderQueue& queue);

    std::deque<int32_t> groupStack{0};
    // A deque: a queue made while another is walked leaves the walked one where it is.
    std::deque<mirel2d::RenderQueue> queues = std::deque<mirel2d::RenderQueue>(1);
    mirel2d::GroupCommandManager* groupManager;
    int32_t drawnBatches = 0;
    int32_t drawnVertices = 0;
    bool viewAttached = false;
};

}  // namespace zubo::testing
