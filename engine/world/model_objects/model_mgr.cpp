/*
 * Keeps a scene's models and writes their vertex statistics as XML. Add and Remove turn away null
 * and other kinds of object before the base manager sees them, and the statistics walk relies on
 * that when it treats each object as a model.
 */
#include "engine/world/model_objects/model_mgr.h"

#include "engine/utils/i_xml_doc.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace {

bool IsModel(const ISpaceObject* object) { return object != nullptr && object->GetType() == Model::kModelKind; }

// Writes one "ModelData" element per model and adds up the vertex counts.
class StatisticsWriter final : public IObjectQuery {
public:
    explicit StatisticsWriter(utils::IXmlDoc& element) : element(element) {}

    bool Test(ISpaceObject* object) override {
        // The cast needs no test because Add lets in models alone.
        auto* model = static_cast<Model*>(object);
        XmlView entry(element.AddChild("ModelData"));
        const uint32_t vertices = model->GetVertexCount();
        if (entry != nullptr) {
            entry->SetAttrString(nullptr, "name", model->GetFilename().c_str());
            entry->SetAttrUInt(nullptr, "vertexCount", &vertices);
        }
        // Added even when no element could be made, so the total does not depend on the entries
        // written. Each model counts with its selected segment.
        total += static_cast<int32_t>(vertices);
        return true;
    }

    int32_t total = 0;

private:
    utils::IXmlDoc& element;
};

}  // namespace

bool ModelMgr::Add(ISpaceObject* object) { return IsModel(object) && SimpleMgr::Add(object); }

bool ModelMgr::Remove(ISpaceObject* object) { return IsModel(object) && SimpleMgr::Remove(object); }

void ModelMgr::DumpStatistics(utils::IXmlDoc& parent) {
    XmlView element(parent.AddChild("ModelMgr"));
    if (element == nullptr)
        return;
    const uint32_t count = static_cast<uint32_t>(GetCount());
    element->SetAttrUInt(nullptr, "num", &count);
    StatisticsWriter writer(*element);
    ForEach(writer, nullptr);
    // Written after the walk, which is what fills the total.
    element->SetAttrInt(nullptr, "vertexTatalCount", &writer.total);
}

}  // namespace zubo::world
