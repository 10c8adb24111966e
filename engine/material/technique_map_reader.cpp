#include "engine/material/technique_map_reader.h"

#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/material/xml_serializer.h"

namespace zubo::render {

std::map<std::string, std::string> ReadTechniqueMap(game::IResFileSystem& files, const char* path) {
    std::map<std::string, std::string> redirects;
    game::IFile* file = files.Open(path, false);
    if (file == nullptr) {
        return redirects;
    }
    XmlSerializer document;
    if (document.Open(file->GetBuffer(), file->GetSize()) && document.EnterOrAddChild("TechniqueMap")) {
        for (uint32_t i = 0; i < document.GetChildCount(); ++i) {
            if (!document.EnterChild(i)) {
                continue;
            }
            char from[256] = {};
            char to[256] = {};
            document.GetString("From", from, sizeof from);
            document.GetString("To", to, sizeof to);
            redirects[from] = to;
            document.LeaveChild();
        }
        document.Close();
    }
    file->Release();
    return redirects;
}

}  // namespace zubo::render
