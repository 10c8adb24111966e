/*
 * Loads a table of name redirects from an XML resource. The file is opened, its buffer parsed, and
 * each child's pair of texts copied into a map, in which a later child replaces an earlier one
 * with the same source name. A file that is missing or does not parse gives an empty map.
 */
#include "engine/material/technique_map_reader.h"

#include <cstring>

#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/material/serializer_values.h"
#include "engine/material/xml_serializer.h"
#include "engine/utils/log_front.h"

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
            // Declared inside the loop so that each child starts with zeroed buffers and cannot
            // inherit a text from the one before.
            char from[serializer_values::kAttributeTextSize] = {};
            char to[serializer_values::kAttributeTextSize] = {};
            document.GetString("From", from, sizeof from);
            document.GetString("To", to, sizeof to);
            // A text that fills its buffer may have been cut: a cut name could be another request's.
            if (std::strlen(from) + 1 < sizeof from && std::strlen(to) + 1 < sizeof to) {
                redirects[from] = to;
            } else {
                common::LogWarning("[shader] technique map entry %u is too long, skipped", i);
            }
            document.LeaveChild();
        }
        document.Close();
    }
    // The document was opened on this file's buffer, so the file is let go after the document has
    // been closed.
    file->Release();
    return redirects;
}

}  // namespace zubo::render
