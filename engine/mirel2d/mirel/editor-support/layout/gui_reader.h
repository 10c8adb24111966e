#pragma once

#include <map>
#include <string>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/math/geometry.h"

namespace mirel2d::ui {
class Widget;
}

namespace mirelstudio {

// The reader of the older UI editor's layouts (JSON or binary tree): the "version" text picks the
// properties reader, which builds the widget tree. The widget readers take from it the folder of
// the file being read (their own files resolve against it) and the font aliases.
class GUIReader : public mirel2d::Ref {
public:
    // A custom widget's handler method: (class name, widget, parsed "customProperty" dictionary).
    using SEL_ParseEvent = void (mirel2d::Ref::*)(const std::string&, mirel2d::Ref*, const rapidjson::Value&);

    static GUIReader* getInstance();
    static void destroyInstance();

    // The folder of the last file read: its name up to and including the last "/".
    const std::string& getFilePath() const { return m_strFilePath; }
    void setFilePath(const std::string& path) { m_strFilePath = path; }

    // "a.b.c.d" as ((a·10 + b)·10 + c)·10 + d; a text shorter than seven characters gives 0.
    static int getVersionInteger(const char* text);

    // The target registered for a font name, or the name itself. The table is process-wide.
    static std::string getFontAlias(const std::string& name);
    static void setFontAlias(const std::string& name, const std::string& target);

    // The root widget of the layout (autoreleased), or null for a missing, empty or unusable file.
    mirel2d::ui::Widget* widgetFromJsonFile(const char* fileName);
    mirel2d::ui::Widget* widgetFromBinaryFile(const char* fileName);

    // Each layout's design size, kept under its file name.
    void storeFileDesignSize(const char* fileName, const mirel2d::Size& size);
    mirel2d::Size getFileDesignSize(const char* fileName) const;

    // A widget class of its own: registered with the object factory, with the handler object
    // (retained) and its method that read the widget's custom properties.
    void registerTypeAndCallBack(const std::string& classType, mirel2d::ObjectFactory::Instance instance,
                                 mirel2d::Ref* object, SEL_ParseEvent callBack);
    mirel2d::Ref* getCustomObject(const std::string& classType) const;
    SEL_ParseEvent getCustomCallback(const std::string& classType) const;

private:
    GUIReader();
    ~GUIReader() override;

    std::string m_strFilePath;
    std::map<std::string, float> fileDesignSizes;
    std::map<std::string, mirel2d::Ref*> customObjects;
    std::map<std::string, SEL_ParseEvent> customCallbacks;
};

}  // namespace mirelstudio
