// The rows of the scene reader. It is no counted object: each `getInstance` gives a new plain
// wrapper, and every method looks the reader up again, so a wrapper kept over `destroyInstance`
// reaches the next reader, never the freed one. Its target carries a script callable that hears of
// each component the reader makes (the record it read stays native: the script gets None).
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/editor-support/scene/scene_reader.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/pymirel/ccs/ccs_rows.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"
#include "engine/pymirel/pymirel_callback.h"

namespace zubo::pymirel {
namespace {

using mirelstudio::SceneReader;

SceneReader& TheReader() { return *SceneReader::getInstance(); }

mirel2d::Node* SceneFromFile(SceneReader&, const std::string& fileName, SceneReader::AttachComponentType attach) {
    return TheReader().createNodeWithSceneFile(fileName, attach);
}
SceneReader::AttachComponentType SceneAttachType(SceneReader&) { return TheReader().getAttachComponentType(); }
mirel2d::Node* SceneNodeByTag(SceneReader&, int32_t tag) { return TheReader().getNodeByTag(tag); }
void SceneTarget(SceneReader&, const SceneReader::ComponentCallback& callback) { TheReader().setTarget(callback); }

#define SCENE(NAME, FN, DECL, ...)                                                                                   \
    Row {                                                                                                            \
#NAME, &pymirel_method < "pymirel_mirel2d_studio_SceneReader_" #NAME, FN __VA_OPT__(, ) __VA_ARGS__>, false, \
            kDeclared < DECL>                                                                                        \
    }
#define STATIC(CLASS, NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_" #CLASS "_" #NAME "_static", FN>, true, kDeclared < DECL> }

const Row kSceneReaderRows[] = {
    STATIC(SceneReader, getInstance, &SceneReader::getInstance, "static SceneReader* getInstance();"),
    STATIC(SceneReader, destroyInstance, &SceneReader::destroyInstance, "static void destroyInstance();"),
    STATIC(SceneReader, sceneReaderVersion, &SceneReader::sceneReaderVersion,
           "static const char* sceneReaderVersion() { return \"1.0.0.0\"; }"),
    SCENE(createNodeWithSceneFile, &SceneFromFile,
          "mirel2d::Node* createNodeWithSceneFile(const std::string& fileName, AttachComponentType attachComponent = "
          "EMPTY_NODE);",
          SceneReader::EMPTY_NODE),
    SCENE(getAttachComponentType, &SceneAttachType,
          "AttachComponentType getAttachComponentType() const { return attachComponentType; }"),
    SCENE(getNodeByTag, &SceneNodeByTag, "mirel2d::Node* getNodeByTag(int32_t tag) const;"),
    SCENE(setTarget, &SceneTarget,
          "void setTarget(const ComponentCallback& callback) { componentCallback = callback; }"),
};

#undef SCENE
#undef STATIC

const CcTypeMethods kSceneReaderMethods[] = {
    {"SceneReader", kSceneReaderRows, nullptr},
};

}  // namespace

std::span<const CcTypeMethods> SceneReaderMethods() { return kSceneReaderMethods; }

}  // namespace zubo::pymirel
