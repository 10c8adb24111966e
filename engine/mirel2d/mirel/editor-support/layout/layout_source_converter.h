#pragma once

#include <memory>
#include <string>
#include <vector>

#include <flatbuffers/flatbuffers.h>

#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"

namespace tinyxml2 {
class XMLElement;
}

namespace mirelstudio {

// Turns the editor's XML source of a screen into layout tables in memory, for previews. The readers
// write their options through it: the sprite-frame lists their resources name join its texture
// list, and its simulator mode changes how they read resource types. Each conversion keeps its own
// buffer until deleteFlatBufferBuilder frees it, so a nested file converted while the outer buffer
// is still being read leaves that buffer alone. UI thread only.
class LayoutSourceConverter {
public:
    static LayoutSourceConverter* getInstance();

    // A new buffer holding the source's layout; empty (no root) for a missing file or a source
    // without its "Content" element.
    flatbuffers::FlatBufferBuilder* createFlatBuffersWithXMLFileForSimulator(const std::string& xmlFileName);
    // Frees the newest conversion's buffer.
    void deleteFlatBufferBuilder();

    // 0 (a local file) for "Normal" and "Default", and for "MarkedSubImage" in simulator mode; 1 (a
    // frame of a sprite-frame list) for anything else.
    int getResourceType(const std::string& key) const;

    void setSimulator(bool simulator) { _isSimulator = simulator; }
    bool isSimulator() const { return _isSimulator; }

    // A sprite-frame list the buffer being written needs, as a string of that buffer.
    void addTexture(flatbuffers::FlatBufferBuilder& builder, const std::string& plist);
    const std::vector<flatbuffers::Offset<flatbuffers::String>>& getTextures() const { return _textures; }
    void clearTextures() { _textures.clear(); }

private:
    LayoutSourceConverter();

    flatbuffers::Offset<csb::NodeTree> createNodeTree(flatbuffers::FlatBufferBuilder& builder,
                                                      const tinyxml2::XMLElement* objectData,
                                                      const std::string& classType);

    std::vector<flatbuffers::Offset<flatbuffers::String>> _textures;
    bool _isSimulator = false;
    // The conversions' buffers, newest last.
    std::vector<std::unique_ptr<flatbuffers::FlatBufferBuilder>> _builders;
    std::string _version;
};

}  // namespace mirelstudio
