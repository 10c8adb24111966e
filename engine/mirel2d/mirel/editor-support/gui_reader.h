#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirelstudio {

// The reader of the older UI editor's layouts. The widget readers take from it the folder of the
// file being read (their own files resolve against it) and the font aliases.
class GUIReader : public mirel2d::Ref {
public:
    static GUIReader* getInstance();
    static void destroyInstance();

    // The folder of the last file read: its name up to and including the last "/".
    const std::string& getFilePath() const { return m_strFilePath; }
    void setFilePath(const std::string& path) { m_strFilePath = path; }

    // The target registered for a font name, or the name itself. The table is process-wide.
    static std::string getFontAlias(const std::string& name);
    static void setFontAlias(const std::string& name, const std::string& target);

private:
    GUIReader() = default;

    std::string m_strFilePath;
};

}  // namespace mirelstudio
