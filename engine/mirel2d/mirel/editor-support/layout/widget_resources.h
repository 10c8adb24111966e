#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirelstudio {

// How the widget readers turn a layout's resource tables into loaded textures.
struct ResourceRef {
    explicit ResourceRef(const csb::ResourceData* data);
    ResourceRef(std::string path, int type) : path(std::move(path)), type(type) {}

    std::string path;
    std::string plist;
    int type = 0;
};

using TextureLoad = std::function<void(const std::string&, mirel2d::ui::Widget::TextureResType)>;

// The name a local path under "res_gui/" goes by in the packed sheets: its last component. None
// for other paths, and for every path while the UI prefers unpacked files (the "mirelui" option
// "PreferUnpackOverPlist").
std::optional<std::string> guiFrameNameOf(const std::string& path);

// A local file under "res_gui/" becomes the sprite frame named after its last component when the
// sprite-frame cache knows one (and unpacked files are not preferred).
void applyGuiFrameShortcut(ResourceRef& resource);

// Loads the resource when its file or frame exists; otherwise the node gets a "%s missed" label
// naming what is missing (the file, the sheet's texture or the sheet), unless `marksDefaultNames`
// is off and the name holds "Default".
void loadOrMarkMissing(mirel2d::Node* node, ResourceRef resource, const TextureLoad& load,
                       bool marksDefaultNames = true);

// Loads the resource when it is there; with the texture switch off, a file the quick known-file
// test does not know goes to the widget's deferred setter under the resource root. An empty path
// loads nothing.
void loadOrDefer(ResourceRef resource, const TextureLoad& load, const TextureLoad& deferredLoad);

// A font named in an older layout: the file under the GUI reader's folder when it exists, else the
// name itself.
std::string guiFontPath(const std::string& name);

// A layout's blend pair (graphics-library factor numbers) in the device's codes.
mirel2d::BlendFunc blendOf(const csb::BlendFunc& blend);

// A child label reading "<name> missed".
void addMissedLabel(mirel2d::Node* parent, const std::string& name);

}  // namespace mirelstudio
