#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <flatbuffers/flatbuffers.h>

#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace zubo::testing {

// File utilities over a fresh folder of the real disk, installed for the test's lifetime.
class LayoutDisk : public mirel2d::FileUtils {
public:
    LayoutDisk();
    ~LayoutDisk() override;
    std::string getWritablePath() const override { return root; }
    bool isFileExistAtPath(const std::string& path) const override;

    void write(const std::string& name, const std::vector<unsigned char>& bytes) const;
    void remove(const std::string& name) const;

    std::string root;
};

// An action manager for the director during one test: it drops every action it ran and leaves
// the director with the manager it had (none in these tests), so nodes of later tests run none.
class DirectorActions {
public:
    DirectorActions();
    ~DirectorActions();
    DirectorActions(const DirectorActions&) = delete;
    DirectorActions& operator=(const DirectorActions&) = delete;

private:
    mirel2d::ActionManager* manager;
    mirel2d::ActionManagerProtocol* previous;
};

namespace csb = mirelstudio::csb;

// One entry of a layout being built: its kind, its name and its children.
flatbuffers::Offset<csb::WidgetOptions> widgetOptions(flatbuffers::FlatBufferBuilder& builder, const std::string& name);
flatbuffers::Offset<csb::NodeTree> plainEntry(flatbuffers::FlatBufferBuilder& builder, const std::string& name,
                                              const std::vector<flatbuffers::Offset<csb::NodeTree>>& children = {},
                                              const std::string& classname = "Node");
flatbuffers::Offset<csb::NodeTree> projectEntry(flatbuffers::FlatBufferBuilder& builder, const std::string& name,
                                                const std::string& file);
std::vector<unsigned char> finishLayout(flatbuffers::FlatBufferBuilder& builder,
                                        flatbuffers::Offset<csb::NodeTree> tree);

}  // namespace zubo::testing
