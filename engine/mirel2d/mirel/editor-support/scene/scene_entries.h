#pragma once

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/editor-support/binary_tree_view.h"
#include "engine/mirel2d/mirel/editor-support/scene/component_record.h"

// The two forms of a scene file's entries behind one face, so that one builder reads both: members
// by name with their defaults, lists by element, and the record a component reads itself from.
namespace mirelstudio {

class JsonSceneEntry {
public:
    explicit JsonSceneEntry(const rapidjson::Value& value) : value(&value) {}

    bool exists() const { return !value->IsNull(); }
    const char* text(const char* key) const;
    int integer(const char* key, int def) const;
    float real(const char* key, float def) const;
    int count(const char* key) const;
    JsonSceneEntry element(const char* key, int index) const;
    JsonSceneEntry member(const char* key) const;
    // The class name of a component entry.
    const char* componentClass() const { return text("classname"); }
    ComponentRecord record() const { return {value, nullptr, nullptr}; }

private:
    const rapidjson::Value* value;
};

class BinarySceneEntry {
public:
    explicit BinarySceneEntry(const BinaryTreeView& view) : view(view) {}

    bool exists() const { return view.exists() && view.type() != rapidjson::kNullType; }
    const char* text(const char* key) const { return view.member(key).value(); }
    int integer(const char* key, int def) const;
    float real(const char* key, float def) const;
    int count(const char* key) const { return view.member(key).count(); }
    BinarySceneEntry element(const char* key, int index) const {
        return BinarySceneEntry(view.member(key).child(index));
    }
    BinarySceneEntry member(const char* key) const { return BinarySceneEntry(view.member(key)); }
    // A component node holds its class name at position 1.
    const char* componentClass() const { return view.child(1).value(); }
    ComponentRecord record() const { return {nullptr, &view.loader(), view.raw()}; }

private:
    BinaryTreeView view;
};

}  // namespace mirelstudio
