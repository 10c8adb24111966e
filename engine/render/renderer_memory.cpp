// The renderer's memory reports: the figures of the managers behind it with its targets' and render contexts'.
#include <string>

#include "engine/render/i_renderer_memory.h"
#include "engine/render/render_context.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/memory_usage_entry.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::render {
namespace {

// Writes the size as decimal text, so 2048 bytes become "2048". AddChild hands back a reference
// that must be released here; a node that could not be added is skipped.
void AddSizeNode(utils::IXmlDoc& parent, const char* name, uint64_t bytes) {
    if (utils::IXmlDoc* node = parent.AddChild(name)) {
        node->SetAttrString(nullptr, "mem_size", std::to_string(bytes).c_str());
        node->Release();
    }
}

}  // namespace

// Without a memory source the figures are a default-built set, so the reports below still run.
RendererMemoryFigures Renderer::GetMemoryFigures() const {
    return memoryFigures != nullptr ? memoryFigures->GetMemoryFigures() : RendererMemoryFigures{};
}

uint64_t Renderer::GetTextureMemoryUsed() { return GetMemoryFigures().textureBytes; }

// Appends three entries and leaves those already in the list. Index buffers and the dynamic pool
// are folded into the vertex buffer entry: 100, 20 and 30 bytes are reported as 150.
void Renderer::GetMemoryInfo(std::vector<utils::MemoryUsageEntry>& entries) {
    const RendererMemoryFigures figures = GetMemoryFigures();
    const auto add = [&entries](const char* name, uint64_t bytes) {
        entries.push_back({name, static_cast<int64_t>(bytes)});
    };
    add("texture_mem_size", figures.textureBytes);
    add("render_target_mem_size", targets.GetMemorySize());
    add("vertex_buffer_mem_size", figures.vertexBufferBytes + figures.indexBufferBytes + figures.dynamicPoolBytes);
}

// Starts a new document in the handle and fills one Renderer node. It returns early, without
// sizes, when the document or that node can't be made.
void Renderer::GetDebugMemoryInfo(utils::XmlDocHandle& report) {
    if (!report.NewDocument("Zubo")) {
        return;
    }
    utils::IXmlDoc* node = report->AddChild("Renderer");
    if (node == nullptr) {
        return;
    }
    // Taken once so that the three size nodes come from the same reading.
    const RendererMemoryFigures figures = GetMemoryFigures();
    AddSizeNode(*node, "VertexPoolDynamic", figures.dynamicPoolBytes);
    AddSizeNode(*node, "VertexBuffer", figures.vertexBufferBytes);
    AddSizeNode(*node, "IndexBuffer", figures.indexBufferBytes);
    // The pool's blocks, live or free: what the draw items cost while the frames reuse them.
    if (utils::IXmlDoc* contexts = node->AddChild("RenderContext")) {
        contexts->SetAttrString(nullptr, "count", std::to_string(RenderContext::GetLiveCount()).c_str());
        contexts->SetAttrString(nullptr, "size", std::to_string(sizeof(RenderContext)).c_str());
        // The pool's own byte count is reported as it stands and not worked out from count times
        // size.
        contexts->SetAttrString(nullptr, "mem_size", std::to_string(RenderContext::GetPoolBytes()).c_str());
        contexts->Release();
    }
    // Released last, because the child nodes above are added through this pointer.
    node->Release();
}

}  // namespace zubo::render
