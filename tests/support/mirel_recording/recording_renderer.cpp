/*
 * Collects render commands in numbered queues, then sorts them and walks them depth first from
 * queue 0. Group commands lead into their own queues, custom commands run, and the rest go to
 * reach. Commands are held as bare pointers, so they must stay alive until render or clean has
 * emptied the queues.
 */
#include "tests/support/mirel_recording/recording_renderer.h"

#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/group_command.h"

namespace zubo::testing {

RecordingRenderer::RecordingRenderer() : groupManager(new mirel2d::GroupCommandManager(this)) {}

RecordingRenderer::~RecordingRenderer() { groupManager->release(); }

void RecordingRenderer::addCommand(mirel2d::RenderCommand* command, int32_t renderQueue) {
    queues[static_cast<size_t>(renderQueue)].push_back(command);
}

int32_t RecordingRenderer::createRenderQueue() {
    queues.emplace_back();
    // Queue 0 exists from construction, so the first call returns 1.
    return static_cast<int32_t>(queues.size() - 1);
}

void RecordingRenderer::render() {
    if (viewAttached) {
        // All queues are sorted before the walk, since group commands can lead into any of them.
        for (mirel2d::RenderQueue& queue : queues) {
            queue.sort();
        }
        visit(queues[0]);
    }
    // Runs without a view too: commands queued before attachView are dropped, not kept for later.
    clean();
}

bool RecordingRenderer::hasQueuedCommands() const {
    for (const mirel2d::RenderQueue& queue : queues) {
        if (!queue.empty()) {
            return true;
        }
    }
    return false;
}

void RecordingRenderer::clean() {
    for (mirel2d::RenderQueue& queue : queues) {
        queue.clear();
    }
}

void RecordingRenderer::visit(const mirel2d::RenderQueue& queue) {
    for (size_t i = 0; i < queue.size(); ++i) {
        const mirel2d::RenderCommand* command = queue[i];
        switch (command->getType()) {
            case mirel2d::RenderCommand::Type::CUSTOM_COMMAND:
                static_cast<const mirel2d::CustomCommand*>(command)->execute();
                break;
            case mirel2d::RenderCommand::Type::GROUP_COMMAND:
                visit(queues[static_cast<size_t>(
                    static_cast<const mirel2d::GroupCommand*>(command)->getRenderQueueID())]);
                break;
            default:
                reach(command);
                break;
        }
    }
}

}  // namespace zubo::testing
