#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_file_names.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_properties_reader.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirelstudio {
namespace {

GUIReader* guiReader = nullptr;

std::map<std::string, std::string>& fontAliases() {
    static std::map<std::string, std::string> aliases;
    return aliases;
}

// The reader is a Ref so that handlers may keep it; here it lives for one file.
struct ReaderRelease {
    void operator()(WidgetPropertiesReader* reader) const { reader->release(); }
};
using ReaderOfOneFile = std::unique_ptr<WidgetPropertiesReader, ReaderRelease>;

// A reader of the generation the version names; pre-0.2.5.0 (or no version) is the old one.
ReaderOfOneFile readerForVersion(const char* version) {
    if (version != nullptr && GUIReader::getVersionInteger(version) >= 250) {
        return ReaderOfOneFile(new WidgetPropertiesReader0300());
    }
    return ReaderOfOneFile(new WidgetPropertiesReader0250());
}

}  // namespace

GUIReader::GUIReader() {
    registerLayoutReaders();
    registerGuiWidgets();
}

GUIReader::~GUIReader() {
    for (auto& [name, object] : customObjects) {
        // A custom class may be registered without an object.
        if (object != nullptr) {
            object->release();
        }
    }
}

GUIReader* GUIReader::getInstance() {
    if (guiReader == nullptr) {
        guiReader = new GUIReader();
    }
    return guiReader;
}

void GUIReader::destroyInstance() {
    if (guiReader != nullptr) {
        guiReader->release();
        guiReader = nullptr;
    }
}

int GUIReader::getVersionInteger(const char* text) {
    const std::string version = text != nullptr ? text : "";
    if (version.size() < 7) {
        return 0;
    }
    int parts[4] = {0, 0, 0, 0};
    size_t start = 0;
    for (int& part : parts) {
        const size_t dot = version.find('.', start);
        part = std::atoi(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start).c_str());
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    return ((parts[0] * 10 + parts[1]) * 10 + parts[2]) * 10 + parts[3];
}

std::string GUIReader::getFontAlias(const std::string& name) {
    const auto found = fontAliases().find(name);
    return found != fontAliases().end() ? found->second : name;
}

void GUIReader::setFontAlias(const std::string& name, const std::string& target) { fontAliases()[name] = target; }

void GUIReader::storeFileDesignSize(const char* fileName, const mirel2d::Size& size) {
    const std::string key = fileName != nullptr ? fileName : "";
    fileDesignSizes[key + "width"] = size.width;
    fileDesignSizes[key + "height"] = size.height;
}

mirel2d::Size GUIReader::getFileDesignSize(const char* fileName) const {
    const std::string key = fileName != nullptr ? fileName : "";
    const auto width = fileDesignSizes.find(key + "width");
    const auto height = fileDesignSizes.find(key + "height");
    return mirel2d::Size(width != fileDesignSizes.end() ? width->second : 0.0f,
                         height != fileDesignSizes.end() ? height->second : 0.0f);
}

void GUIReader::registerTypeAndCallBack(const std::string& classType, mirel2d::ObjectFactory::Instance instance,
                                        mirel2d::Ref* object, SEL_ParseEvent callBack) {
    mirel2d::ObjectFactory::TInfo record(classType, instance);
    if (object != nullptr) {
        object->retain();
    }
    if (const auto old = customObjects.find(classType); old != customObjects.end() && old->second != nullptr) {
        old->second->release();
    }
    customObjects[classType] = object;
    customCallbacks[classType] = callBack;
}

mirel2d::Ref* GUIReader::getCustomObject(const std::string& classType) const {
    const auto found = customObjects.find(classType);
    return found != customObjects.end() ? found->second : nullptr;
}

GUIReader::SEL_ParseEvent GUIReader::getCustomCallback(const std::string& classType) const {
    const auto found = customCallbacks.find(classType);
    return found != customCallbacks.end() ? found->second : nullptr;
}

mirel2d::ui::Widget* GUIReader::widgetFromJsonFile(const char* fileName) {
    const std::string name = fileName != nullptr ? fileName : "";
    m_strFilePath = directoryPartOf(name);
    const std::string text = mirel2d::FileUtils::getInstance()->getStringFromFile(name);
    if (text.empty()) {
        return nullptr;
    }
    rapidjson::Document document;
    if (!JsonValueHelper::parse(document, text)) {
        mirel2d::logWithLevel(0, "GetParseError %s, %s\n", "the text is no JSON document", text.c_str());
    }
    const char* version = JsonValueHelper::getInstance()->getStringValue_json(document, "version");
    ReaderOfOneFile reader = readerForVersion(version);
    return reader->buildLayout(document, m_strFilePath, name.c_str());
}

mirel2d::ui::Widget* GUIReader::widgetFromBinaryFile(const char* fileName) {
    const std::string name = fileName != nullptr ? fileName : "";
    m_strFilePath = directoryPartOf(name);
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const mirel2d::Data data = files->getDataFromFile(files->fullPathForFilename(name));
    if (data.isNull()) {
        return nullptr;
    }
    BinaryTreeLoader loader;
    if (!loader.readBuffer(data.getBytes(), data.getSize())) {
        mirel2d::logWithLevel(0, "%s is no binary tree file", name.c_str());
        return nullptr;
    }
    const BinaryTreeNode* root = loader.getRootNode();
    const rapidjson::Type type = loader.getType(root);
    if (type != rapidjson::kObjectType && type != rapidjson::kArrayType) {
        return nullptr;
    }
    const char* version = "";
    for (const BinaryTreeNode& child : BinaryChildren(&loader, root)) {
        if (std::string(loader.getName(&child)) == "version") {
            version = loader.getValue(&child);
        }
    }
    ReaderOfOneFile reader = readerForVersion(version);
    return reader->buildLayoutFromBinary(&loader, root, name.c_str());
}

}  // namespace mirelstudio
