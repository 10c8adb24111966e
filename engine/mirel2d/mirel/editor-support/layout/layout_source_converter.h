#pragma once

#include <string>
#include <vector>

#include <flatbuffers/flatbuffers.h>

namespace mirelstudio {

// Turns the editor's XML source of a screen into layout tables in memory. The readers write their
// options through it: the sprite-frame lists their resources name join its texture list, and its
// simulator mode changes how they read resource types.
class LayoutSourceConverter {
public:
    static LayoutSourceConverter* getInstance();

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
    LayoutSourceConverter() = default;

    std::vector<flatbuffers::Offset<flatbuffers::String>> _textures;
    bool _isSimulator = false;
};

}  // namespace mirelstudio
