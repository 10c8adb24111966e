#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"

#include <utility>

#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"

namespace mirelstudio {
namespace {

using mirel2d::FileUtils;
using mirel2d::SpriteFrameCache;
using TextureResType = mirel2d::ui::Widget::TextureResType;

constexpr const char* kGuiFolder = "res_gui/";

bool frameKnown(const std::string& name) {
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

// The texture a sheet names, or the sheet itself, when it is not there; empty when it is.
std::string missingOfSheet(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(plist)) {
        return plist;
    }
    const mirel2d::ValueMap sheet = files->getValueMapFromFile(plist);
    const auto metadata = sheet.find("metadata");
    std::string texture;
    if (metadata != sheet.end() && metadata->second.getType() == mirel2d::Value::Type::MAP) {
        const mirel2d::ValueMap& fields = metadata->second.asValueMap();
        if (const auto name = fields.find("textureFileName"); name != fields.end()) {
            texture = name->second.asString();
        }
    }
    return files->isFileExist(texture) ? std::string() : texture;
}

}  // namespace

ResourceRef::ResourceRef(const csb::ResourceData* data) {
    if (data != nullptr) {
        path = data->path() != nullptr ? data->path()->str() : std::string();
        plist = data->plistFile() != nullptr ? data->plistFile()->str() : std::string();
        type = data->resourceType();
    }
}

std::optional<std::string> guiFrameNameOf(const std::string& path) {
    if (mirel2d::uiSwitches().preferUnpackOverPlist || path.rfind(kGuiFolder, 0) != 0) {
        return std::nullopt;
    }
    return path.substr(path.rfind('/') + 1);
}

void applyGuiFrameShortcut(ResourceRef& resource) {
    if (resource.type != 0) {
        return;
    }
    std::optional<std::string> frame = guiFrameNameOf(resource.path);
    if (frame && frameKnown(*frame)) {
        resource.path = std::move(*frame);
        resource.type = 1;
    }
}

void loadOrMarkMissing(mirel2d::Node* node, ResourceRef resource, const TextureLoad& load, bool marksDefaultNames) {
    applyGuiFrameShortcut(resource);
    bool present = false;
    std::string missing;
    if (resource.type == 0) {
        present = FileUtils::getInstance()->isFileExist(resource.path);
        missing = resource.path;
    } else if (resource.type == 1) {
        present = frameKnown(resource.path);
        if (!present) {
            missing = missingOfSheet(resource.plist);
        }
    }
    if (present) {
        load(resource.path, static_cast<TextureResType>(resource.type));
    } else if ((resource.type == 0 || resource.type == 1) &&
               (marksDefaultNames || missing.find("Default") == std::string::npos)) {
        addMissedLabel(node, missing);
    }
}

void loadOrDefer(ResourceRef resource, const TextureLoad& load, const TextureLoad& deferredLoad) {
    if (resource.path.empty()) {
        return;
    }
    if (resource.type == 1) {
        if (frameKnown(resource.path)) {
            load(resource.path, TextureResType::PLIST);
        }
        return;
    }
    if (resource.type != 0) {
        return;
    }
    applyGuiFrameShortcut(resource);
    if (resource.type == 1) {
        load(resource.path, TextureResType::PLIST);
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    if (mirel2d::ui::isLoadTexture()) {
        if (files->isFileExist(resource.path)) {
            load(resource.path, TextureResType::LOCAL);
        }
    } else if (files->isFileInIndex(resource.path)) {
        load(resource.path, TextureResType::LOCAL);
    } else {
        deferredLoad(files->getDefaultResourceRootPath() + resource.path, TextureResType::LOCAL);
    }
}

std::string guiFontPath(const std::string& name) {
    const std::string path = GUIReader::getInstance()->getFilePath() + name;
    return FileUtils::getInstance()->isFileExist(path) ? path : name;
}

mirel2d::BlendFunc blendOf(const csb::BlendFunc& blend) {
    return mirel2d::BlendFunc{static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(static_cast<uint32_t>(blend.src()))),
                              static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(static_cast<uint32_t>(blend.dst())))};
}

void addMissedLabel(mirel2d::Node* parent, const std::string& name) {
    if (mirel2d::Label* label = mirel2d::Label::create()) {
        label->setString(mirel2d::formatText("%s missed", name.c_str()));
        parent->addChild(label);
    }
}

}  // namespace mirelstudio
