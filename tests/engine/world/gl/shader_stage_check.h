// Debian's glslangValidator (glslang-tools) on a stage of a sample shader file, as the GL device
// assembles it with the macros the renderer hands on.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/fx/shader_source.h"
#include "engine/gl/device/gles2_program.h"
#include "engine/render/macro_const_table.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

std::string SampleText(const std::string& path) {
    std::ifstream in(std::string(ZUBO_SAMPLE_RES) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The texts GL is handed for a stage of a sample file: the device's own assembly of the file with the
// macros and the entry point.
bool GlslangAccepts(int stage, const std::string& file, const std::string& entry,
                    const std::vector<std::pair<std::string, std::string>>& macros) {
    fx::ShaderSource source;
    source.name = std::string(ZUBO_SAMPLE_RES) + "/" + file;
    source.text = SampleText(file);
    source.entryPoint = entry;
    // As the renderer hands them on: each value name as the number the game's macro table gives it.
    for (const auto& [name, value] : macros)
        source.macros.emplace_back(name,
                                   std::to_string(render::MacroConstTable::Instance().GetMacroConst(value.c_str())));
    const std::vector<std::string> pieces = device::GLES2Program::AssembleSource(stage, source);
    const std::string path = zubo::testing::TempPath(stage == 0 ? "particle_stage.vert" : "particle_stage.frag");
    {
        std::ofstream out(path);
        for (const std::string& piece : pieces)
            out << piece;
    }
    const std::string command = std::string(ZUBO_GLSLANG_VALIDATOR) + " " + path + " > /dev/null";
    const bool accepted = std::system(command.c_str()) == 0;
    std::filesystem::remove(path);
    return accepted;
}

}  // namespace
}  // namespace zubo::world
