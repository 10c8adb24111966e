// The rows of the older editor's GUI layout reader: its layouts come back as their root widget's
// own type, and the font aliases are the process's.
#include <Python.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "engine/pymirel/ccs/ccs_rows.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirelstudio::GUIReader;

// The version's arithmetic asks nothing of the reader, but the scripts call it on one.
int VersionOf(GUIReader&, const char* text) { return GUIReader::getVersionInteger(text); }

#define GUI(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_GUIReader_" #NAME, FN>, false, kDeclared < DECL> }
#define STATIC(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_GUIReader_" #NAME "_static", FN>, true, kDeclared < DECL> }

const Row kGUIReaderRows[] = {
    STATIC(getInstance, &GUIReader::getInstance, "static GUIReader* getInstance();"),
    STATIC(destroyInstance, &GUIReader::destroyInstance, "static void destroyInstance();"),
    GUI(widgetFromJsonFile, &GUIReader::widgetFromJsonFile,
        "mirel2d::ui::Widget* widgetFromJsonFile(const char* fileName);"),
    GUI(widgetFromBinaryFile, &GUIReader::widgetFromBinaryFile,
        "mirel2d::ui::Widget* widgetFromBinaryFile(const char* fileName);"),
    GUI(getVersionInteger, &VersionOf, "static int getVersionInteger(const char* text);"),
    GUI(setFilePath, &GUIReader::setFilePath, "void setFilePath(const std::string& path) { m_strFilePath = path; }"),
    GUI(getFilePath, &GUIReader::getFilePath, "const std::string& getFilePath() const { return m_strFilePath; }"),
    STATIC(setFontAlias, &GUIReader::setFontAlias,
           "static void setFontAlias(const std::string& name, const std::string& target);"),
    STATIC(getFontAlias, &GUIReader::getFontAlias, "static std::string getFontAlias(const std::string& name);"),
};

#undef GUI
#undef STATIC

const CcTypeMethods kGUIReaderMethods[] = {
    {"GUIReader", kGUIReaderRows, nullptr},
};

}  // namespace

std::span<const CcTypeMethods> GUIReaderMethods() { return kGUIReaderMethods; }

}  // namespace zubo::pymirel
