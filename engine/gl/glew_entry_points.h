#pragma once

// Kept apart from the table's header: GLEW's header defines every GL name as a macro.
namespace zubo::gl {

using GLProc = void (*)();

// Fills the slots of the entry-point table from the platform library's exports and GLEW.
void CopyGlewEntryPoints(GLProc* slots);

}  // namespace zubo::gl
