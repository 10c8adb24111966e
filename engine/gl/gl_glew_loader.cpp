#include "engine/gl/gl_interface.h"
// GLEW's header comes after the table's: it turns every GL function name into a macro.
#include <GL/glew.h>

#include "engine/gl/glew_entry_points.h"

namespace zubo::gl {

bool LoadGLEntryPoints() {
    if (glewInit() != GLEW_OK) {
        return false;
    }
    CopyGlewEntryPoints(reinterpret_cast<GLProc*>(&GL));
    return true;
}

}  // namespace zubo::gl
